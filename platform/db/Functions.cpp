// Keeps a process-wide registry of scalar SQL functions, seeded once with Access-style string
// functions. It installs them into every SQLite handle recorded by registerBuiltinFunctions,
// including functions registered after that handle was opened; forgetHandle drops a handle from
// the list. Values cross between SQLite and QVariant through argValue, setResult and bindValue,
// with true stored as -1. Dates are stored as 'yyyy-MM-dd' or 'yyyy-MM-dd HH:mm:ss' text:
// dateToText writes that form and dateFromText parses it back.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "platform/db/Functions.h"

#include "platform/db/Database.h"

#include <QDate>
#include <QDateTime>
#include <QMutex>

#include <algorithm>
#include <map>
#include <mutex>

namespace platform::db {

namespace {

// A registry entry holds the arity SQLite is told and the callable. install hands SQLite a pointer
// to fn, which stays valid because std::map nodes do not move.
struct Registered {
    int argCount;
    ScalarFunction fn;
};

// Guards the registry and the handle list in registerFunction, registerBuiltinFunctions and
// forgetHandle.
QMutex g_lock;
std::map<QString, Registered>& registry() {
    static std::map<QString, Registered> r;
    return r;
}
// Open SQLite handles, so that functions registered late reach them too.
std::vector<sqlite3*>& openHandles() {
    static std::vector<sqlite3*> h;
    return h;
}

// SQL NULL becomes an invalid QVariant, integers become qlonglong and blobs become QByteArray.
// Text, the default branch, is decoded as UTF-8 using the byte count.
QVariant argValue(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                 sqlite3_value_bytes(v));
    }
}

// Null or invalid gives SQL NULL, bool gives -1 or 0, and unlisted types go out as their string
// form. SQLITE_TRANSIENT makes SQLite copy the bytes before the temporary QByteArray is freed.
void setResult(sqlite3_context* ctx, const QVariant& r) {
    if (!r.isValid() || r.isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (r.typeId()) {
    case QMetaType::Bool:
        sqlite3_result_int(ctx, r.toBool() ? -1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
        sqlite3_result_int64(ctx, r.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_result_double(ctx, r.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = r.toByteArray();
        sqlite3_result_blob(ctx, b.constData(), b.size(), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray u = r.toString().toUtf8();
        sqlite3_result_text(ctx, u.constData(), u.size(), SQLITE_TRANSIENT);
    }
    }
}

void callRegistered(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // The user data is the ScalarFunction inside the registry entry that install passed.
    auto* fn = static_cast<ScalarFunction*>(sqlite3_user_data(ctx));
    QVariantList args;
    args.reserve(argc);
    for (int i = 0; i < argc; ++i)
        args.append(argValue(argv[i]));
    // A C++ exception must not cross into SQLite's C code, so it is turned into an SQL error
    // carrying what().
    try {
        setResult(ctx, (*fn)(args));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void install(sqlite3* db, const QString& name, Registered& r) {
    const QByteArray n = name.toUtf8();
    // SQLite keys functions by name and argument count, so MID with 2 arguments and MID with 3 can
    // coexist under one SQL name.
    sqlite3_create_function_v2(db, n.constData(), r.argCount, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                               &r.fn, &callRegistered, nullptr, nullptr, nullptr);
}

// An invalid variant gives an empty string.
QString text(const QVariant& v) {
    return v.isValid() ? v.toString() : QString();
}
bool isNull(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

// The Access string functions, 1-based like the old runtime.
void registerAccessFunctions() {
    // Keys are stored upper case with no '#' suffix. The 3-argument and 2-argument overloads below
    // are added directly under 'NAME#n' keys.
    auto reg = [](const char* name, int n, ScalarFunction fn) {
        registry()[QString::fromLatin1(name)] = Registered{n, std::move(fn)};
    };
    reg("ZEN_LEFT", 2, [](const QVariantList& a) -> QVariant {
        if (isNull(a[0]))
            return {};
        // A negative count gives the empty string, and a count past the end gives the whole text.
        return text(a[0]).left(qMax(0, a[1].toInt()));
    });
    reg("ZEN_RIGHT", 2, [](const QVariantList& a) -> QVariant {
        if (isNull(a[0]))
            return {};
        return text(a[0]).right(qMax(0, a[1].toInt()));
    });
    auto mid = [](const QVariantList& a) -> QVariant {
        if (isNull(a[0]))
            return {};
        // Access positions count from 1, and a start below 1 is taken as 1. A missing length (-1)
        // reads to the end. Example: MID('abcdef', 2, 3) becomes mid(1, 3), which gives 'bcd'.
        const int start = qMax(1, a[1].toInt());
        const int len = a.size() > 2 ? qMax(0, a[2].toInt()) : -1;
        return text(a[0]).mid(start - 1, len);
    };
    reg("MID", 2, mid);
    registry()[QStringLiteral("MID#3")] = Registered{3, mid};
    reg("LEN", 1, [](const QVariantList& a) -> QVariant {
        if (isNull(a[0]))
            return {};
        return text(a[0]).size();
    });
    reg("INSTR", 2, [](const QVariantList& a) -> QVariant {
        if (isNull(a[0]) || isNull(a[1]))
            return {};
        // indexOf returns -1 on a miss, so a miss gives 0 and a hit at the first character gives
        // 1.
        return text(a[0]).indexOf(text(a[1])) + 1;
    });
    registry()[QStringLiteral("INSTR#3")] =
        Registered{3, [](const QVariantList& a) -> QVariant {
                       // Access argument order is start, text, search. Example: INSTR(3, 'abcabc',
                       // 'c') searches from index 2 and gives 3.
                       if (isNull(a[1]) || isNull(a[2]))
                           return {};
                       const int start = qMax(1, a[0].toInt());
                       return text(a[1]).indexOf(text(a[2]), start - 1) + 1;
                   }};
    reg("UCASE", 1, [](const QVariantList& a) -> QVariant {
        return isNull(a[0]) ? QVariant() : QVariant(text(a[0]).toUpper());
    });
    reg("LCASE", 1, [](const QVariantList& a) -> QVariant {
        return isNull(a[0]) ? QVariant() : QVariant(text(a[0]).toLower());
    });
    // Access trims blanks only.
    auto trimWith = [](const QString& s, bool left, bool right) {
        // Only U+0020 is removed, unlike QString::trimmed, which also drops tabs and newlines.
        int b = 0, e = s.size();
        if (left)
            while (b < e && s[b] == QLatin1Char(' '))
                ++b;
        if (right)
            while (e > b && s[e - 1] == QLatin1Char(' '))
                --e;
        return s.mid(b, e - b);
    };
    reg("TRIM", 1, [trimWith](const QVariantList& a) -> QVariant {
        return isNull(a[0]) ? QVariant() : QVariant(trimWith(text(a[0]), true, true));
    });
    reg("LTRIM", 1, [trimWith](const QVariantList& a) -> QVariant {
        return isNull(a[0]) ? QVariant() : QVariant(trimWith(text(a[0]), true, false));
    });
    reg("RTRIM", 1, [trimWith](const QVariantList& a) -> QVariant {
        return isNull(a[0]) ? QVariant() : QVariant(trimWith(text(a[0]), false, true));
    });
    reg("IIF", 3, [](const QVariantList& a) -> QVariant {
        // Null is false. A string is true unless it is empty or "0". Any other value is true when
        // it converts to a non-zero number.
        bool truth = false;
        if (!isNull(a[0]))
            truth = a[0].typeId() == QMetaType::QString
                        ? !text(a[0]).isEmpty() && text(a[0]) != QLatin1String("0")
                        : a[0].toDouble() != 0;
        return truth ? a[1] : a[2];
    });
    reg("NZ", 1, [](const QVariantList& a) -> QVariant {
        // With one argument a null becomes the empty string; NZ#2 returns the given fallback
        // instead.
        return isNull(a[0]) ? QVariant(QString()) : a[0];
    });
    registry()[QStringLiteral("NZ#2")] =
        Registered{2, [](const QVariantList& a) -> QVariant { return isNull(a[0]) ? a[1] : a[0]; }};
    reg("SPACE", 1, [](const QVariantList& a) -> QVariant {
        return QString(qMax(0, a[0].toInt()), QLatin1Char(' '));
    });
    // Returns Access truth values: -1 for null and 0 otherwise.
    reg("ISNULL", 1, [](const QVariantList& a) -> QVariant { return isNull(a[0]) ? -1 : 0; });
}

std::once_flag g_accessOnce;
// call_once seeds the registry exactly once, even when the first calls arrive on several threads
// at the same time.
void ensureAccessFunctions() {
    std::call_once(g_accessOnce, [] { registerAccessFunctions(); });
}

// Example: the key 'MID#3' gives the SQL name 'MID'.
QString sqlName(const QString& key) {
    const int hash = key.indexOf(QLatin1Char('#'));
    return hash < 0 ? key : key.left(hash);
}

} // namespace

// Example: registering 'mid' with 3 arguments finds 'MID' with 2, so the key becomes 'MID#3';
// registering it with 2 arguments would replace 'MID'. The function is installed at once in every
// handle already open.
void registerFunction(const QString& name, int argCount, ScalarFunction fn) {
    ensureAccessFunctions();
    QMutexLocker lock(&g_lock);
    QString key = name.toUpper();
    if (registry().count(key) && registry()[key].argCount != argCount)
        key += QLatin1Char('#') + QString::number(argCount);
    // Assigning into an existing entry keeps its address, which open handles already hold as user
    // data.
    Registered& r = registry()[key];
    r = Registered{argCount, std::move(fn)};
    for (sqlite3* db : openHandles())
        install(db, sqlName(key), r);
}

void registerBuiltinFunctions(sqlite3* db) {
    ensureAccessFunctions();
    QMutexLocker lock(&g_lock);
    // Installs every function while holding the lock, then records the handle so later
    // registerFunction calls reach it. A handle being closed should go through forgetHandle first,
    // or later registrations would still install into it.
    for (auto& [key, r] : registry())
        install(db, sqlName(key), r);
    openHandles().push_back(db);
}

void forgetHandle(sqlite3* db) {
    QMutexLocker lock(&g_lock);
    auto& h = openHandles();
    h.erase(std::remove(h.begin(), h.end(), db), h.end());
}

// Mirrors setResult for statement parameters: bool binds as -1 or 0, integer types as 64-bit,
// dates as the stored text from dateToText, and other types as strings.
void bindValue(sqlite3_stmt* st, int index, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(st, index, v.toBool() ? -1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(st, index, v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, index, v.toDouble());
        break;
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QByteArray u = dateToText(v).toUtf8();
        sqlite3_bind_text(st, index, u.constData(), u.size(), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, index, b.constData(), b.size(), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray u = v.toString().toUtf8();
        sqlite3_bind_text(st, index, u.constData(), u.size(), SQLITE_TRANSIENT);
    }
    }
}

// Parses exactly n ASCII digits; for example '07' gives 7. Any other character gives -1, which
// makes the QDate or QTime built from it invalid and sends dateFromText to its slower path.
static int digits(const QChar* p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const ushort c = p[i].unicode();
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

QVariant dateFromText(const QString& s) {
    // Fast path for the stored form.
    if ((s.size() == 10 || s.size() == 19) && s[4] == QLatin1Char('-') &&
        s[7] == QLatin1Char('-')) {
        // The layout is checked by position: 10 characters for a date, 19 for a date with a time,
        // with separators at indexes 4, 7, 10, 13 and 16.
        const QChar* p = s.constData();
        const QDate d(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2));
        if (d.isValid()) {
            if (s.size() == 10)
                return d;
            if (s[10] == QLatin1Char(' ') && s[13] == QLatin1Char(':') &&
                s[16] == QLatin1Char(':')) {
                const QTime t(digits(p + 11, 2), digits(p + 14, 2), digits(p + 17, 2));
                if (t.isValid())
                    return QDateTime(d, t);
            }
        }
    }
    // For any other length, a valid date in the first ten characters gives a QDateTime when the
    // rest parses as ' HH:mm:ss', else just the date. So 'yyyy-MM-ddTHH:mm:ss' yields only the
    // date.
    if (s.size() >= 10) {
        const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid()) {
            if (s.size() == 10)
                return d;
            const QDateTime dt =
                QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (dt.isValid())
                return dt;
            return d;
        }
    }
    // Text that does not start with a date is returned unchanged as a string.
    return s;
}

// Only years 1 to 9999 fit in four digits. Other years, and invalid dates, return false so that
// the caller formats the date through Qt.
bool dateToUtf8(const QDate& d, char* out) {
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    if (!d.isValid() || year <= 0 || year >= 10000)
        return false;
    // Writes n digits right to left with leading zeros, then moves out past them; year 987 becomes
    // '0987'.
    auto put = [&out](int v, int n) {
        for (int i = n - 1; i >= 0; --i, v /= 10)
            out[i] = char('0' + v % 10);
        out += n;
    };
    put(year, 4);
    *out++ = '-';
    put(month, 2);
    *out++ = '-';
    put(day, 2);
    return true;
}

QString dateToText(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) {
        const QDate d = v.toDate();
        char utf8[10];
        if (dateToUtf8(d, utf8))
            return QString::fromLatin1(utf8, 10);
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    }
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        // A QDateTime at midnight is stored as a date only, which matches what dateFromText and
        // the ODBC reader return for such a value.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    // Strings and other types pass through as their text.
    return v.toString();
}

} // namespace platform::db
