// SQLCipher engine of the database layer.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "platform/db/Backend.h"
#include "platform/db/Functions.h"
#include "platform/db/HotJournal.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QVarLengthArray>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace platform::db {

namespace {

// This source name is passed to every raise in this engine.
const QString kSource = QStringLiteral("SQLCipher");

// Declared ahead because compile() rewrites every statement text with it before preparing.
QString accessCalls(const QString& sql);

// Binder compares these type interfaces by pointer to choose a direct bind without converting the
// QVariant. Only QString, double, int and QDate take such a path; any other type goes through
// bindValue.
const QtPrivate::QMetaTypeInterface* const kStringType = QMetaType::fromType<QString>().iface();
const QtPrivate::QMetaTypeInterface* const kDoubleType = QMetaType::fromType<double>().iface();
const QtPrivate::QMetaTypeInterface* const kIntType = QMetaType::fromType<int>().iface();
const QtPrivate::QMetaTypeInterface* const kDateType = QMetaType::fromType<QDate>().iface();

// Binds the values of one run of a statement. Texts and dates are written
// as UTF-8 into a buffer of the binder's own, sized before the first bind so
// nothing bound moves, and the engine reads them from there instead of
// copying each one: keep the binder alive until the statement has run. (A
// buffer per binder, not per connection, because a statement may run SQL
// functions that use the connection again.) A statement left in a cache
// keeps pointers into a gone buffer only until its next run, which binds
// every parameter again first.
class Binder {
public:
    // The buffer is sized once to the measured room plus one byte, so data() is a valid start even
    // when no text is bound. m_out then advances past each text written.
    Binder(sqlite3_stmt* st, qsizetype room) : m_st(st) {
        m_buffer.resize(room + 1);
        m_out = m_buffer.data();
    }

    // bind() writes into the buffer on the strength of this total, so a binder must bind only the
    // values counted here.
    static qsizetype room(const QVariantList& values) {
        qsizetype n = 0;
        for (const QVariant& v : values)
            n += room(v);
        return n;
    }

    // Room a value takes in the buffer.
    static qsizetype room(const QVariant& v) {
        const auto& p = v.data_ptr();
        if (p.is_null)
            return 0;
        // A UTF-16 code unit never needs more than 3 UTF-8 bytes; a surrogate pair takes 4 bytes
        // for 2 units. For example, "ab" reserves 6 bytes.
        if (p.typeInterface() == kStringType)
            return p.get<QString>().size() * 3;
        // These 10 bytes match the 10 bytes that bind() writes and advances for a date. Ints,
        // doubles and other types are bound by value, so they take no room.
        if (p.typeInterface() == kDateType)
            return 10;
        return 0;
    }

    // Parameter indexes start at 1. Texts and dates are bound with SQLITE_STATIC, so the engine
    // reads them in place from the buffer; that is why the binder must outlive the statement's
    // run.
    void bind(int index, const QVariant& v) {
        const auto& p = v.data_ptr();
        const auto* type = p.typeInterface();
        if (p.is_null || !type) {
            bindValue(m_st, index, v);
        } else if (type == kStringType) {
            // The encoder is stateless, so each string encodes on its own. The returned pointer
            // marks the end of the bytes written.
            char* end = m_utf8.appendToBuffer(m_out, p.get<QString>());
            if (m_utf8.hasError()) {
                // Lone surrogates: the general path writes them as toUtf8 does.
                m_utf8.resetState();
                bindValue(m_st, index, v);
                return;
            }
            sqlite3_bind_text(m_st, index, m_out, int(end - m_out), SQLITE_STATIC);
            m_out = end;
        } else if (type == kDoubleType) {
            sqlite3_bind_double(m_st, index, p.get<double>());
        } else if (type == kIntType) {
            // Ints are widened to SQLite's 64-bit integer.
            sqlite3_bind_int64(m_st, index, p.get<int>());
        } else if (type == kDateType && dateToUtf8(p.get<QDate>(), m_out)) {
            sqlite3_bind_text(m_st, index, m_out, 10, SQLITE_STATIC);
            m_out += 10;
        } else {
            bindValue(m_st, index, v);
        }
    }

private:
    sqlite3_stmt* m_st;
    // Up to 4096 bytes live inline and more are allocated once in the constructor. No later resize
    // happens, so pointers given to the engine stay put.
    QVarLengthArray<char, 4096> m_buffer;
    char* m_out;
    QStringEncoder m_utf8{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
};

// This backend runs over one SQLCipher connection. Prepared statements are cached by SQL text, and
// Lease marks which of them are stepping so that nested calls never reset or finalize one in use.
// INSERT plans are kept per table and column set. Transaction depth is tracked as BEGIN plus
// numbered savepoints, and the backend notes when the engine has rolled those levels back by
// itself. Length guards and default flags are cached and cleared after table DDL.
class SqliteBackend final : public Backend {
public:
    SqliteBackend(const QString& path, const QString& password, bool readOnly, bool create);
    // Closing in the destructor finalizes every cached statement and insert plan before the
    // connection closes.
    ~SqliteBackend() override { close(); }

    void close() override;
    bool isOpen() const override { return m_db != nullptr; }
    bool isReadOnly() const override { return m_readOnly; }
    bool isOdbc() const override { return false; }
    QString filePath() const override { return m_path; }
    QString dbmsName() const override { return QStringLiteral("SQLite"); }

    ResultSet query(const QString& sql, const QVariantList& params, bool updatable) override;
    long long execute(const QString& sql, const QVariantList& params) override;
    void forEachRow(const QString& sql, const QVariantList& params, const RowReader& fn) override;
    QList<QPair<QString, QString>> tables() const override;
    std::vector<ColumnInfo> columns(const QString& table) const override;
    void begin() override;
    void commit() override;
    void rollback() override;
    // With autocommit off, the engine has a transaction open. This can differ from m_savepoints
    // after the engine has rolled back on its own.
    bool inTransaction() const override { return m_db && !sqlite3_get_autocommit(m_db); }
    void checkIntegrity() override;
    long long insertRow(const QString& table, const std::vector<ColumnInfo>& cols,
                        const std::vector<QVariant>& values,
                        const std::vector<bool>& assigned) override;
    void updateRow(const QString& table, long long rowId, const std::vector<ColumnInfo>& cols,
                   const std::vector<QVariant>& values, const std::vector<bool>& assigned) override;
    void deleteRow(const QString& table, long long rowId) override;
    std::optional<std::vector<QVariant>> readRow(const QString& table, long long rowId,
                                                 const std::vector<ColumnInfo>& cols) override;
    bool hasDefaults(const QString& table) override;

private:
    // Sizes of the VARCHAR columns that the bound values of a statement go
    // to (0 = not a sized text), worked out once per statement text.
    struct LengthGuard {
        QString table;
        std::vector<std::pair<int, ColumnInfo>> checks; // parameter index, column
    };
    const LengthGuard& lengthGuard(const QString& sql);
    void checkLengths(const QString& sql, const QVariantList& params);
    // A statement for one run, from the cache when the cached one is not
    // being stepped further up the stack (an SQL function may run
    // statements on this connection while its caller's statement steps).
    // Held for the run; the cache never finalizes a held statement.
    class Lease {
    public:
        Lease(SqliteBackend& b, const QString& sql);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        sqlite3_stmt* get() const { return m_st; }

    private:
        SqliteBackend& m_b;
        sqlite3_stmt* m_st = nullptr;
        bool m_owned = false; // prepared for this run alone
    };
    sqlite3_stmt* compile(const QString& sql);
    // This is a linear search over the stack of statements currently being stepped.
    bool held(sqlite3_stmt* st) const {
        return std::find(m_held.begin(), m_held.end(), st) != m_held.end();
    }
    void trimCache();
    // A statement refused because the engine rolled the transaction back.
    void requireLiveTransaction() const;
    void bind(Binder& binder, sqlite3_stmt* st, const QVariantList& params, const QString& sql);
    [[noreturn]] void fail(int rc, const QString& context = {}) const;
    int step(sqlite3_stmt* st);
    void readColumns(sqlite3_stmt* st, int first, std::vector<ColumnInfo>& cols);
    QVariant readValue(sqlite3_stmt* st, int i, const ColumnInfo& col) const;
    void forgetInserts();

    // A prepared INSERT per table and set of assigned columns, kept apart
    // from the statement cache so a flush there cannot finalize it under us.
    struct InsertPlan {
        QString table;
        QStringList names; // assigned columns, in order
        sqlite3_stmt* st = nullptr;
    };
    InsertPlan& insertPlan(const QString& table, const std::vector<ColumnInfo>& cols,
                           const std::vector<bool>& assigned);

    sqlite3* m_db = nullptr;
    QString m_path;
    bool m_readOnly = false;
    int m_savepoints = 0; // transaction levels begun and not yet ended
    bool m_lost = false;  // the engine rolled those levels back by itself
    bool m_keyChecked = false;
    // The cache is keyed by the caller's SQL text before the LEFT/RIGHT rewrite. Once it holds
    // more than 200 entries, it is trimmed down to the held ones before a new entry is added.
    QHash<QString, sqlite3_stmt*> m_cache;
    // Each lease and each insertRow pushes its statement here and removes its latest entry on
    // exit, so the vector works as a stack of runs in progress.
    std::vector<sqlite3_stmt*> m_held;
    std::vector<InsertPlan> m_inserts;
    // This is the index of the plan matched last. insertPlan tries it first and bounds-checks it,
    // because forgetInserts resets it to 0.
    size_t m_lastInsert = 0;
    // Keyed by table name; true when some column declares a default.
    QHash<QString, bool> m_defaults;
    // Keyed by statement text.
    QHash<QString, LengthGuard> m_guards;
};

// Error numbers for SQLite result codes.
int numberFor(int rc) {
    // Only the primary code in the low 8 bits counts. Constraint failures and unlisted codes map
    // to the generic number, and SQLITE_ERROR maps to a syntax error.
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        return ErrNotADatabase;
    case SQLITE_CANTOPEN:
        return ErrFileNotFound;
    case SQLITE_READONLY:
        return ErrReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ErrLocked;
    case SQLITE_ERROR:
        return ErrSyntax;
    case SQLITE_CONSTRAINT:
        return ErrGeneric;
    case SQLITE_TOOBIG:
        return ErrTooLong;
    case SQLITE_CORRUPT:
        return ErrCorrupt;
    default:
        return ErrGeneric;
    }
}

// Known primary codes get a fixed localized message. Any other code uses the engine's own text, or
// sqlite3_errstr(rc) when no text is given.
QString describe(int rc, const char* engineText) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        return QStringLiteral("密码无效，或文件不是可识别的数据库。");
    case SQLITE_CORRUPT:
        return QStringLiteral("数据库文件已损坏，无法读取。请用备份的数据库文件恢复。");
    case SQLITE_FULL:
        return QStringLiteral("磁盘已满或数据库已达到大小上限，数据没有保存。");
    case SQLITE_READONLY:
        return QStringLiteral("数据库是只读的，不能写入。");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("数据库正被其他用户或程序使用，已被锁定。");
    case SQLITE_CANTOPEN:
        return QStringLiteral("无法打开数据库文件。");
    default:
        break;
    }
    return QString::fromUtf8(engineText ? engineText : sqlite3_errstr(rc));
}

// Returns false when the file cannot be opened, the seek fails, or the file is shorter than the
// magic, since a short read cannot compare equal. The literal's terminating zero is not part of
// the magic.
bool fileStartsWith(const QString& path, const QByteArray& magic, qint64 offset = 0) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    if (offset && !f.seek(offset))
        return false;
    return f.read(magic.size()) == magic;
}

// The file is checked for the requested mode, then the connection is opened and keyed, and the key
// is verified with two reads. Each failure closes what was opened and raises. Built-in SQL
// functions are registered only after both reads succeed.
SqliteBackend::SqliteBackend(const QString& path, const QString& password, bool readOnly,
                             bool create)
    : m_path(path) {
    const QFileInfo fi(path);
    // Creating refuses any path that already exists.
    if (create) {
        if (fi.exists())
            raise(ErrGeneric, kSource, QStringLiteral("文件 '%1' 已存在。").arg(path));
    } else {
        if (!fi.exists() || !fi.isFile())
            raise(ErrFileNotFound, kSource, QStringLiteral("找不到文件 '%1'。").arg(path));
        if (!fi.isReadable())
            raise(ErrFileNotFound, kSource, QStringLiteral("无法读取文件 '%1'。").arg(path));
        // A read-only file opens read-only; writes are then refused with an error.
        if (!fi.isWritable())
            readOnly = true;
    }
    m_readOnly = readOnly;

    // SQLITE_OPEN_CREATE is added only when creating.
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    const QByteArray native = QFile::encodeName(path);
    int rc = sqlite3_open_v2(native.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The message is read before close() frees the handle. sqlite3_open_v2 can hand back a
        // handle even on failure, and close() releases it.
        const QString msg = describe(rc, m_db ? sqlite3_errmsg(m_db) : nullptr);
        close();
        raise(numberFor(rc), kSource, msg);
    }
    // With extended codes off, results carry primary codes; the & 0xff masks elsewhere still
    // reduce any extended code to its primary code.
    sqlite3_extended_result_codes(m_db, 0);
    // A locked database is retried for up to 2000 ms before SQLITE_BUSY is returned.
    sqlite3_busy_timeout(m_db, 2000);

    // A plain file opens whatever password is typed, as an unprotected
    // Access file did; any other file is keyed with the password.
    const bool plain = !create && (fi.size() == 0 || fileStartsWith(path, "SQLite format 3"));
    if (!plain && !password.isEmpty()) {
        const QByteArray key = password.toUtf8();
        sqlite3_key(m_db, key.constData(), key.size());
    }
    // The header of the first page tells whether key and file agree (this
    // pragma reads no schema); the schema on the pages after it is read
    // next, so that damage there is not taken for a wrong password.
    auto run = [&](const char* sql) {
        char* err = nullptr;
        const int r = sqlite3_exec(m_db, sql, nullptr, nullptr, &err);
        if (err)
            sqlite3_free(err);
        return r;
    };
    rc = run("PRAGMA schema_version;");
    if (rc != SQLITE_OK) {
        close();
        // Only a writer may roll a hot journal back; a reader says which
        // file stands in its way rather than that the database is read-only.
        if (readOnly && hasHotJournal(path))
            raise(numberFor(rc), kSource, hotJournalMessage(path));
        // Without a key an encrypted file looks like any other foreign
        // file: the message names the password either way.
        raise(numberFor(rc), kSource, describe(rc, nullptr));
    }
    // Because the key already passed the first page, damage or undecryptable pages here are
    // reported as a corrupt database rather than a wrong password.
    rc = run("SELECT count(*) FROM sqlite_master;");
    if (rc != SQLITE_OK) {
        close();
        if (readOnly && hasHotJournal(path))
            raise(numberFor(rc), kSource, hotJournalMessage(path));
        const int code = rc & 0xff;
        if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
            raise(ErrCorrupt, kSource, describe(SQLITE_CORRUPT, nullptr));
        raise(numberFor(rc), kSource, describe(rc, nullptr));
    }
    // From here on, fail() reports SQLITE_NOTADB as corruption.
    m_keyChecked = true;
    registerBuiltinFunctions(m_db);
}

namespace {

// After trimming, one pair of [], "" or `` around the name is removed; doubled quote characters
// inside are kept as they are. For example, " [Order Details] " becomes "Order Details".
QString bareName(QString name) {
    name = name.trimmed();
    if (name.size() >= 2 &&
        ((name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']'))) ||
         (name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"'))) ||
         (name.startsWith(QLatin1Char('`')) && name.endsWith(QLatin1Char('`')))))
        name = name.mid(1, name.size() - 2);
    return name;
}

// Splits on commas outside brackets, parentheses and quotes.
QStringList splitTop(const QString& s) {
    QStringList out;
    int depth = 0;
    QChar quote;
    int from = 0;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('[')) {
            quote = QLatin1Char(']');
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            out << s.mid(from, i - from);
            from = i + 1;
        }
    }
    out << s.mid(from);
    return out;
}

} // namespace

// Access refused a text longer than its field where SQLite would store it.
// Statements that write bound values into named columns (INSERT ... VALUES,
// UPDATE ... SET col=?) are held to the columns' sizes; the recordset path
// checks its own values.
const SqliteBackend::LengthGuard& SqliteBackend::lengthGuard(const QString& sql) {
    auto it = m_guards.constFind(sql);
    if (it != m_guards.constEnd())
        return *it;
    LengthGuard g;
    static const QRegularExpression insert(
        QStringLiteral(
            R"(^\s*insert\s+into\s+(\[[^\]]+\]|"[^"]+"|[^\s(]+)\s*\((.*?)\)\s*values\s*\((.*)\)\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression update(
        QStringLiteral(
            R"(^\s*update\s+(\[[^\]]+\]|"[^"]+"|\S+)\s+set\s+(.*?)(\s+where\s+.*)?;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    std::vector<std::pair<QString, QString>> targets; // column, value expression
    if (const auto m = insert.match(sql); m.hasMatch()) {
        g.table = bareName(m.captured(1));
        const QStringList cols = splitTop(m.captured(2));
        const QStringList vals = splitTop(m.captured(3));
        for (int i = 0; i < cols.size() && i < vals.size(); ++i)
            targets.emplace_back(bareName(cols[i]), vals[i].trimmed());
    } else if (const auto u = update.match(sql); u.hasMatch()) {
        g.table = bareName(u.captured(1));
        for (const QString& item : splitTop(u.captured(2))) {
            const int eq = item.indexOf(QLatin1Char('='));
            if (eq > 0)
                targets.emplace_back(bareName(item.left(eq)), item.mid(eq + 1).trimmed());
            else
                targets.emplace_back(QString(), item);
        }
    }
    if (!g.table.isEmpty() && !targets.empty()) {
        std::vector<ColumnInfo> cols;
        try {
            cols = columns(g.table);
        } catch (const DbError&) {
        }
        int param = 0;
        for (const auto& [col, expr] : targets) {
            if (expr == QLatin1String("?")) {
                for (const ColumnInfo& c : cols)
                    if (c.type == DataType::VarWChar && c.definedSize > 0 &&
                        c.name.compare(col, Qt::CaseInsensitive) == 0)
                        g.checks.emplace_back(param, c);
                ++param;
            } else {
                param += int(expr.count(QLatin1Char('?')));
            }
        }
    }
    return *m_guards.insert(sql, g);
}

// Only QString parameters are measured, in UTF-16 units. For example, with a defined size of 10,
// "hello world" (11 units) raises ErrTooLong. Indexes past the parameter list are skipped.
// execute() calls this after binding and before stepping, so nothing is written when it raises.
void SqliteBackend::checkLengths(const QString& sql, const QVariantList& params) {
    const LengthGuard& g = lengthGuard(sql);
    for (const auto& [index, col] : g.checks) {
        if (index >= params.size())
            continue;
        const QVariant& v = params[index];
        if (v.typeId() == QMetaType::QString && v.toString().size() > col.definedSize)
            raise(ErrTooLong, kSource,
                  QStringLiteral("字段 '%1' 太小，不能接受所要添加的数据量（最多 %2 个字符）。")
                      .arg(col.name)
                      .arg(col.definedSize));
    }
}

// Column 4 of table_info is the declared default. Any non-null default makes the answer true. The
// answer is cached per table name, and a failed prepare caches false; execute() clears the cache
// after table DDL.
bool SqliteBackend::hasDefaults(const QString& table) {
    auto it = m_defaults.constFind(table);
    if (it != m_defaults.constEnd())
        return *it;
    bool any = false;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql =
        (QStringLiteral("PRAGMA table_info(") + quoteIdentifier(table) + QLatin1Char(')')).toUtf8();
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW)
            any = any || sqlite3_column_type(st, 4) != SQLITE_NULL;
        sqlite3_finalize(st);
    }
    m_defaults.insert(table, any);
    return any;
}

// When the connection is gone, every plan is finalized, because m_db is null.
void SqliteBackend::forgetInserts() {
    // One being stepped further up the stack stays.
    std::vector<InsertPlan> kept;
    for (InsertPlan& p : m_inserts) {
        if (m_db && held(p.st))
            kept.push_back(std::move(p));
        else
            sqlite3_finalize(p.st);
    }
    m_inserts = std::move(kept);
    m_lastInsert = 0;
}

void SqliteBackend::close() {
    // Clearing the stack first lets the loop and forgetInserts finalize every cached statement and
    // plan. A Lease that ends later then finds its statement gone and does nothing.
    m_held.clear(); // closing finalizes everything
    for (sqlite3_stmt* st : std::as_const(m_cache))
        sqlite3_finalize(st);
    m_cache.clear();
    forgetInserts();
    // A second call to close() finds nothing left to finalize or close.
    if (m_db) {
        forgetHandle(m_db);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

// For SQLITE_ERROR the failing statement text is appended, so a message such as "no such table"
// also shows the SQL that caused it.
void SqliteBackend::fail(int rc, const QString& context) const {
    // Once the first page has opened under the key, a page that does not
    // decrypt is a damaged page, not a wrong password.
    if (m_keyChecked && (rc & 0xff) == SQLITE_NOTADB)
        rc = SQLITE_CORRUPT;
    const char* engine = m_db ? sqlite3_errmsg(m_db) : nullptr;
    QString text = describe(rc, engine);
    if (!context.isEmpty() && (rc & 0xff) == SQLITE_ERROR)
        text += QStringLiteral(" (") + context + QLatin1Char(')');
    raise(numberFor(rc), kSource, text);
}

// The text is prepared after the LEFT/RIGHT rewrite. The tail is ignored, so only the first
// statement of a multi-statement text is compiled.
sqlite3_stmt* SqliteBackend::compile(const QString& sql) {
    if (!m_db)
        raise(ErrClosed, kSource, QStringLiteral("对象已关闭，不允许操作。"));
    const QByteArray utf8 = accessCalls(sql).toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(m_db, utf8.constData(), utf8.size(), &st, &tail);
    if (rc != SQLITE_OK)
        fail(rc, sql);
    // A null statement with SQLITE_OK means the text held only whitespace or comments.
    if (!st) // empty statement
        raise(ErrSyntax, kSource, QStringLiteral("命令文本为空。"));
    return st;
}

// Past its size the cache starts afresh, keeping only what is held.
void SqliteBackend::trimCache() {
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        if (held(*it)) {
            ++it;
        } else {
            sqlite3_finalize(*it);
            it = m_cache.erase(it);
        }
    }
}

// If the cached statement is free, it is reset and reused. If it is busy further up the stack, a
// fresh copy is compiled for this run alone and finalized afterwards, and the cache is left
// unchanged. Text not yet in the cache is compiled and cached. Every lease pushes its statement
// onto the held stack.
SqliteBackend::Lease::Lease(SqliteBackend& b, const QString& sql) : m_b(b) {
    if (!b.m_db)
        raise(ErrClosed, kSource, QStringLiteral("对象已关闭，不允许操作。"));
    if (sqlite3_stmt* st = b.m_cache.value(sql)) {
        if (!b.held(st)) {
            sqlite3_reset(st); // bind() sets every parameter again
            m_st = st;
        }
    }
    if (!m_st) {
        m_st = b.compile(sql);
        if (b.m_cache.contains(sql)) {
            m_owned = true; // the cached one is busy further up
        } else {
            if (b.m_cache.size() > 200)
                b.trimCache();
            b.m_cache.insert(sql, m_st);
        }
    }
    b.m_held.push_back(m_st);
}

// Searching from the back removes the latest entry for this statement, which matches the nesting.
// A cached statement is reset so that it no longer keeps its run open.
SqliteBackend::Lease::~Lease() {
    auto& h = m_b.m_held;
    const auto it = std::find(h.rbegin(), h.rend(), m_st);
    if (it == h.rend())
        return; // the connection was closed meanwhile
    h.erase(std::next(it).base());
    if (m_owned)
        sqlite3_finalize(m_st);
    else
        sqlite3_reset(m_st);
}

// The parameter count must match exactly. On a mismatch a syntax error is raised, naming both
// counts and the SQL.
void SqliteBackend::bind(Binder& binder, sqlite3_stmt* st, const QVariantList& params,
                         const QString& sql) {
    const int expected = sqlite3_bind_parameter_count(st);
    if (expected != params.size())
        raise(ErrSyntax, kSource,
              QStringLiteral("参数个数不符：需要 %1 个，给出 %2 个。(%3)")
                  .arg(expected)
                  .arg(params.size())
                  .arg(sql));
    for (int i = 0; i < params.size(); ++i)
        binder.bind(i + 1, params[i]);
}

// On an error, sqlite3_reset supplies the statement's error code and leaves the statement ready
// for another run. fail() never returns, so callers only ever see SQLITE_ROW or SQLITE_DONE.
int SqliteBackend::step(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        rc = sqlite3_reset(st);
        // Out of room, the engine may have ended the whole transaction.
        if (m_savepoints > 0 && sqlite3_get_autocommit(m_db))
            m_lost = true;
        fail(rc);
    }
    return rc;
}

void SqliteBackend::requireLiveTransaction() const {
    if (m_lost)
        raise(ErrRolledBack, kSource,
              QStringLiteral("数据库已自行回滚当前事务，此前的修改没有保存。"));
}

// The first 'first' columns are skipped; query() uses this to hide the leading rowid column.
// Expression columns have no declared type and stay Empty until query() sees a value.
void SqliteBackend::readColumns(sqlite3_stmt* st, int first, std::vector<ColumnInfo>& cols) {
    const int n = sqlite3_column_count(st);
    cols.clear();
    cols.reserve(n - first);
    for (int i = first; i < n; ++i) {
        ColumnInfo c;
        c.name = QString::fromUtf8(sqlite3_column_name(st, i));
        const char* decl = sqlite3_column_decltype(st, i);
        if (decl) {
            typeFromDeclared(QString::fromUtf8(decl), c.type, c.definedSize);
        } else {
            c.type = DataType::Empty; // decided by the first value read
        }
        if (const char* t = sqlite3_column_table_name(st, i))
            c.table = QString::fromUtf8(t);
        cols.push_back(c);
    }
}

namespace {

// A real read from an integer column: out of range (±inf from a stored
// 1e999, say) it is held at the nearest end instead of overflowing.
int clampedInt(double v) {
    if (std::isnan(v))
        return 0;
    if (v <= double(INT_MIN))
        return INT_MIN;
    if (v >= double(INT_MAX))
        return INT_MAX;
    return int(v);
}

// For example, 5000000000 becomes INT_MAX.
int clampedInt(qint64 v) {
    return int(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}

} // namespace

// The result follows both the stored class and the column's declared type. For example, integer 1
// reads as true in a Boolean column and as 1.0 in a Currency column. An integer in an untyped
// column stays an int when it fits and becomes a qint64 otherwise.
QVariant SqliteBackend::readValue(sqlite3_stmt* st, int i, const ColumnInfo& col) const {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(st, i);
        switch (col.type) {
        case DataType::Double:
        case DataType::Single:
        case DataType::Currency:
            return double(v);
        case DataType::Boolean:
            return v != 0;
        case DataType::SmallInt:
        case DataType::Integer:
            return clampedInt(v);
        default:
            break;
        }
        if (v >= INT_MIN && v <= INT_MAX)
            return int(v);
        return v;
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(st, i);
        if (col.type == DataType::SmallInt || col.type == DataType::Integer)
            return clampedInt(v);
        return v;
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(st, i));
        return QByteArray(p, sqlite3_column_bytes(st, i));
    }
    // This branch handles text values.
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        const QString s = QString::fromUtf8(p, sqlite3_column_bytes(st, i));
        if (col.type == DataType::Date)
            return dateFromText(s);
        if (col.type == DataType::Double || col.type == DataType::Integer ||
            col.type == DataType::SmallInt) {
            // Text in a numeric column (written by an older program): keep it readable.
            bool ok = false;
            // For example, "12.5" stored in an Integer column reads as 12, while text that does
            // not parse is returned unchanged.
            const double d = s.toDouble(&ok);
            if (ok)
                return col.type == DataType::Double ? QVariant(d) : QVariant(clampedInt(d));
        }
        return s;
    }
    }
}

// LEFT and RIGHT are keywords to SQLite: calls to them go to the layer's
// functions of another name. Quoted text is left alone.
QString accessCalls(const QString& sql) {
    if (!sql.contains(QLatin1String("LEFT"), Qt::CaseInsensitive) &&
        !sql.contains(QLatin1String("RIGHT"), Qt::CaseInsensitive))
        return sql;
    static const QRegularExpression call(QStringLiteral(R"(\b(LEFT|RIGHT)\s*\()"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString out;
    int i = 0;
    const int n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            int j = sql.indexOf(close, i + 1);
            j = j < 0 ? n : j + 1;
            out += sql.mid(i, j - i);
            i = j;
            continue;
        }
        int j = i;
        while (j < n && sql[j] != QLatin1Char('\'') && sql[j] != QLatin1Char('"') &&
               sql[j] != QLatin1Char('['))
            ++j;
        QString chunk = sql.mid(i, j - i);
        chunk.replace(call, QStringLiteral("ZEN_\\1("));
        out += chunk;
        i = j;
    }
    return out;
}

// "select <list> from <table> ..." over one table gets its rowid in front.
QString withRowId(const QString& sql, QString& table) {
    static const QRegularExpression re(
        QStringLiteral(
            R"(^\s*select\s+(?!distinct\b)(.+?)\s+from\s+(\[[^\]]+\]|"[^"]+"|[^\s,;()]+)\s*($|;|\swhere\s|\sorder\s+by\s))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        return {};
    static const QRegularExpression joins(QStringLiteral(R"(\b(join|group\s+by|union)\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (joins.match(sql).hasMatch())
        return {};
    table = m.captured(2);
    QString bare = table;
    if (bare.startsWith(QLatin1Char('[')) || bare.startsWith(QLatin1Char('"')))
        bare = bare.mid(1, bare.size() - 2);
    const QString prefix = sql.left(m.capturedStart(1));
    const QString rest = sql.mid(m.capturedStart(1));
    table = bare;
    return prefix + quoteIdentifier(bare) + QStringLiteral(".rowid AS zen__rowid, ") + rest;
}

// For an updatable request, only preparing the rewritten text may fail quietly and fall back to
// the SQL as written; errors in binding or stepping still propagate. With the rowid column, that
// column stays out of rs.columns and goes into rs.rowIds, one id per row.
ResultSet SqliteBackend::query(const QString& sql, const QVariantList& params, bool updatable) {
    ResultSet rs;
    std::optional<Lease> lease;
    int first = 0;
    if (updatable) {
        QString table;
        const QString rewritten = withRowId(sql, table);
        if (!rewritten.isEmpty()) {
            try {
                lease.emplace(*this, rewritten);
                first = 1;
                rs.baseTable = table;
            } catch (const DbError&) {
                // not updatable after all; read it as written
            }
        }
    }
    if (!lease)
        lease.emplace(*this, sql);
    sqlite3_stmt* st = lease->get();
    // The binder lives until the function returns, so it covers every step.
    Binder binder(st, Binder::room(params));
    bind(binder, st, params, sql);
    readColumns(st, first, rs.columns);
    const int n = int(rs.columns.size());
    while (step(st) == SQLITE_ROW) {
        QVariant* row = rs.appendRow();
        for (int i = 0; i < n; ++i) {
            ColumnInfo& c = rs.columns[i];
            // The first non-null value fixes an untyped column's type. For example, "SELECT 1+1"
            // gives Integer, and a text value gives VarWChar of size 255. Nulls leave the column
            // for a later row to decide.
            if (c.type == DataType::Empty) {
                switch (sqlite3_column_type(st, i + first)) {
                case SQLITE_INTEGER:
                    c.type = DataType::Integer;
                    break;
                case SQLITE_FLOAT:
                    c.type = DataType::Double;
                    break;
                case SQLITE_BLOB:
                    c.type = DataType::LongVarBinary;
                    break;
                case SQLITE_TEXT:
                    c.type = DataType::VarWChar;
                    c.definedSize = 255;
                    break;
                default:
                    break;
                }
            }
            row[i] = readValue(st, i + first, c);
        }
        if (first)
            rs.rowIds.push_back(sqlite3_column_int64(st, 0));
    }
    // Columns that held only nulls, or no rows at all, end up as VarWChar of size 255.
    for (ColumnInfo& c : rs.columns)
        if (c.type == DataType::Empty) {
            c.type = DataType::VarWChar;
            c.definedSize = 255;
        }
    return rs;
}

// Rows go to fn without being stored. The same vector is refilled for each row, so fn must copy
// any values it keeps. Untyped columns stay Empty, so values are read by their stored class alone.
// The lease is held while fn runs, so running the same SQL inside fn uses a fresh statement.
void SqliteBackend::forEachRow(const QString& sql, const QVariantList& params,
                               const RowReader& fn) {
    Lease lease(*this, sql);
    sqlite3_stmt* st = lease.get();
    Binder binder(st, Binder::room(params));
    bind(binder, st, params, sql);
    std::vector<ColumnInfo> cols;
    readColumns(st, 0, cols);
    const int n = int(cols.size());
    std::vector<QVariant> row(static_cast<size_t>(n));
    while (step(st) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i)
            row[size_t(i)] = readValue(st, i, cols[size_t(i)]);
        fn(row.data(), n);
    }
}

// Any rows are stepped through and dropped. The result is sqlite3_changes, which counts the rows
// of the most recent INSERT, UPDATE or DELETE; other statements leave that count unchanged.
long long SqliteBackend::execute(const QString& sql, const QVariantList& params) {
    if (m_lost)
        requireLiveTransaction();
    long long changed;
    {
        Lease lease(*this, sql);
        sqlite3_stmt* st = lease.get();
        Binder binder(st, Binder::room(params));
        bind(binder, st, params, sql);
        checkLengths(sql, params);
        while (step(st) == SQLITE_ROW) {
        }
        changed = sqlite3_changes(m_db);
    }
    // A changed schema may change the sizes the guards know.
    static const QRegularExpression ddl(QStringLiteral(R"(^\s*(create|alter|drop)\s+table\b)"),
                                        QRegularExpression::CaseInsensitiveOption);
    int lead = 0;
    // The test on the first letter saves running the regular expression on most statements.
    while (lead < sql.size() && sql[lead].isSpace())
        ++lead;
    const QChar first = lead < sql.size() ? sql[lead].toUpper() : QChar();
    if ((first == QLatin1Char('C') || first == QLatin1Char('A') || first == QLatin1Char('D')) &&
        ddl.match(sql).hasMatch()) {
        // Table DDL can change column sizes, defaults and the columns that plans name, so all
        // three caches are dropped.
        m_guards.clear();
        m_defaults.clear();
        forgetInserts();
    }
    return changed;
}

// Tables and views are listed by name, names starting with sqlite_ are marked as system tables,
// and sqlite_master is appended at the end.
QList<QPair<QString, QString>> SqliteBackend::tables() const {
    QList<QPair<QString, QString>> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db,
                           "SELECT name, type FROM sqlite_master WHERE type IN ('table','view') "
                           "ORDER BY name",
                           -1, &st, nullptr) != SQLITE_OK)
        fail(sqlite3_errcode(m_db));
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString name =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        const QString type =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        QString kind =
            type == QLatin1String("view") ? QStringLiteral("VIEW") : QStringLiteral("TABLE");
        if (name.startsWith(QLatin1String("sqlite_")))
            kind = QStringLiteral("SYSTEM TABLE");
        out.append({name, kind});
    }
    sqlite3_finalize(st);
    out.append({QStringLiteral("sqlite_master"), QStringLiteral("SYSTEM TABLE")});
    return out;
}

// table_info columns 1 and 2 give the name and the declared type. An unknown table yields no rows,
// so the result is an empty list rather than an error.
std::vector<ColumnInfo> SqliteBackend::columns(const QString& table) const {
    std::vector<ColumnInfo> out;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql =
        (QStringLiteral("PRAGMA table_info(") + quoteIdentifier(table) + QLatin1Char(')')).toUtf8();
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        fail(sqlite3_errcode(m_db));
    while (sqlite3_step(st) == SQLITE_ROW) {
        ColumnInfo c;
        c.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        typeFromDeclared(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))), c.type,
            c.definedSize);
        c.table = table;
        out.push_back(c);
    }
    sqlite3_finalize(st);
    return out;
}

// The outermost level is BEGIN and deeper levels are savepoints numbered by the depth before the
// call; for example, the third begin creates zen_sp2. The depth grows only if the statement
// succeeds.
void SqliteBackend::begin() {
    execute(m_savepoints == 0 ? QStringLiteral("BEGIN")
                              : QStringLiteral("SAVEPOINT zen_sp%1").arg(m_savepoints),
            {});
    ++m_savepoints;
}

// A level whose end fails stays open, so that the caller's rollback still
// ends it; a level the engine has rolled back ends without a statement.
void SqliteBackend::commit() {
    if (m_savepoints == 0)
        raise(ErrGeneric, kSource, QStringLiteral("没有活动的事务。"));
    // Open levels with the engine back in autocommit mean the engine has rolled back. The commit
    // then raises and leaves the depth as it is, for the caller's rollback to unwind.
    if (!m_lost && sqlite3_get_autocommit(m_db))
        m_lost = true;
    requireLiveTransaction();
    // Depth 1 commits. Depth 3, for example, releases zen_sp2, the savepoint the third begin
    // created.
    execute(m_savepoints == 1 ? QStringLiteral("COMMIT")
                              : QStringLiteral("RELEASE SAVEPOINT zen_sp%1").arg(m_savepoints - 1),
            {});
    --m_savepoints;
}

void SqliteBackend::rollback() {
    if (m_savepoints == 0)
        raise(ErrGeneric, kSource, QStringLiteral("没有活动的事务。"));
    if (!m_lost && sqlite3_get_autocommit(m_db))
        m_lost = true;
    // Once the transaction is lost, each rollback only unwinds one level, and the flag clears when
    // the outermost level is gone. For example, lost at depth 2, the first rollback returns at
    // depth 1 and the second clears the flag at depth 0.
    --m_savepoints;
    if (m_lost) {
        if (m_savepoints == 0)
            m_lost = false;
        return;
    }
    if (m_savepoints == 0) {
        execute(QStringLiteral("ROLLBACK"), {});
    } else {
        // After the decrement, the depth equals the savepoint's number. ROLLBACK TO leaves the
        // savepoint open, so it is released afterwards.
        const QString sp = QStringLiteral("zen_sp%1").arg(m_savepoints);
        execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + sp, {});
        execute(QStringLiteral("RELEASE SAVEPOINT ") + sp, {});
    }
}

void SqliteBackend::checkIntegrity() {
    if (!m_db)
        raise(ErrClosed, kSource, QStringLiteral("对象已关闭，不允许操作。"));
    sqlite3_stmt* st = nullptr;
    // The check stops after the first problem, so it returns a single row.
    int rc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check(1)", -1, &st, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    QString verdict;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    rc = sqlite3_finalize(st);
    // An error from stepping is returned by finalize. A page that does not decrypt is reported as
    // corruption.
    if (rc != SQLITE_OK)
        fail((rc & 0xff) == SQLITE_NOTADB ? SQLITE_CORRUPT : rc);
    // Any verdict other than "ok", including no row at all, raises a corruption error.
    if (verdict != QLatin1String("ok"))
        raise(ErrCorrupt, kSource, describe(SQLITE_CORRUPT, nullptr));
}

namespace {

bool sameText(const QString& a, const QString& b) {
    // Names handed on from the recordset share their data: equal pointers
    // settle it without comparing characters.
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

} // namespace

// A plan matches when its table and its assigned column names, in order, are the same; assigned
// must be as long as cols. For example, a plan for T with (a,c) matches cols [a,b,c] with assigned
// [1,0,1] but not [1,1,1]. The plan used last is tried first. A new plan is prepared directly, so
// it gets no LEFT/RIGHT rewrite and stays out of the statement cache.
SqliteBackend::InsertPlan& SqliteBackend::insertPlan(const QString& table,
                                                     const std::vector<ColumnInfo>& cols,
                                                     const std::vector<bool>& assigned) {
    auto matches = [&](const InsertPlan& p) {
        if (!sameText(p.table, table))
            return false;
        qsizetype k = 0;
        for (size_t i = 0; i < cols.size(); ++i) {
            if (!assigned[i])
                continue;
            if (k >= p.names.size() || !sameText(p.names[k], cols[i].name))
                return false;
            ++k;
        }
        return k == p.names.size();
    };
    if (m_lastInsert < m_inserts.size() && matches(m_inserts[m_lastInsert]))
        return m_inserts[m_lastInsert];
    for (size_t i = 0; i < m_inserts.size(); ++i)
        if (matches(m_inserts[i])) {
            m_lastInsert = i;
            return m_inserts[i];
        }

    if (!m_db)
        raise(ErrClosed, kSource, QStringLiteral("对象已关闭，不允许操作。"));
    InsertPlan p;
    p.table = table;
    QString names, marks;
    for (size_t i = 0; i < cols.size(); ++i) {
        if (!assigned[i])
            continue;
        if (!names.isEmpty()) {
            names += QLatin1Char(',');
            marks += QLatin1Char(',');
        }
        names += quoteIdentifier(cols[i].name);
        marks += QLatin1Char('?');
        p.names << cols[i].name;
    }
    // When no column is assigned, the plan inserts a row of defaults.
    const QString sql =
        names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(table))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoteIdentifier(table), names, marks);
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &p.st, nullptr);
    if (rc != SQLITE_OK)
        fail(rc, sql);
    // At 32 plans, the ones not being stepped are dropped before the new plan is added.
    if (m_inserts.size() >= 32)
        forgetInserts();
    m_inserts.push_back(std::move(p));
    m_lastInsert = m_inserts.size() - 1;
    return m_inserts.back();
}

// Values are bound to parameters 1..k in the order of the assigned columns. The statement goes on
// the held stack so that forgetInserts in a nested call keeps it. Release removes it and resets it
// on every exit, including an exception. The new row's rowid is returned.
long long SqliteBackend::insertRow(const QString& table, const std::vector<ColumnInfo>& cols,
                                   const std::vector<QVariant>& values,
                                   const std::vector<bool>& assigned) {
    if (m_lost)
        requireLiveTransaction();
    sqlite3_stmt* st = insertPlan(table, cols, assigned).st;
    // The recordset has held its values to their sizes already: bind them
    // straight from the row buffer.
    qsizetype room = 0;
    for (size_t i = 0; i < cols.size(); ++i)
        if (assigned[i])
            room += Binder::room(values[i]);
    // The binder lives to the end of the function, past the last step.
    Binder binder(st, room);
    int index = 0;
    for (size_t i = 0; i < cols.size(); ++i)
        if (assigned[i])
            binder.bind(++index, values[i]);
    m_held.push_back(st);
    struct Release {
        std::vector<sqlite3_stmt*>& held;
        sqlite3_stmt* st;
        ~Release() {
            const auto it = std::find(held.rbegin(), held.rend(), st);
            if (it != held.rend()) {
                held.erase(std::next(it).base());
                sqlite3_reset(st);
            }
        }
    } release{m_held, st};
    while (step(st) == SQLITE_ROW) {
    }
    return sqlite3_last_insert_rowid(m_db);
}

// Only assigned columns are set, and with none assigned no statement runs. The statement goes
// through execute, so length guards and the statement cache apply, with one cached text per
// distinct column set. The rowid is bound last.
void SqliteBackend::updateRow(const QString& table, long long rowId,
                              const std::vector<ColumnInfo>& cols,
                              const std::vector<QVariant>& values,
                              const std::vector<bool>& assigned) {
    QString sets;
    QVariantList params;
    for (size_t i = 0; i < cols.size(); ++i) {
        if (!assigned[i])
            continue;
        if (!sets.isEmpty())
            sets += QLatin1Char(',');
        sets += quoteIdentifier(cols[i].name) + QStringLiteral("=?");
        params.append(values[i]);
    }
    if (sets.isEmpty())
        return;
    params.append(rowId);
    execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(quoteIdentifier(table), sets),
            params);
}

// This goes through execute, so it is refused once the engine has rolled the transaction back.
void SqliteBackend::deleteRow(const QString& table, long long rowId) {
    execute(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(quoteIdentifier(table)), {rowId});
}

// Columns are selected in the order of cols and read with their declared types. std::nullopt means
// no row has that rowid.
std::optional<std::vector<QVariant>> SqliteBackend::readRow(const QString& table, long long rowId,
                                                            const std::vector<ColumnInfo>& cols) {
    QString names;
    for (const ColumnInfo& c : cols) {
        if (!names.isEmpty())
            names += QLatin1Char(',');
        names += quoteIdentifier(c.name);
    }
    Lease lease(
        *this,
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(names, quoteIdentifier(table)));
    sqlite3_stmt* st = lease.get();
    // The rowid needs no text buffer, so it is bound directly without a Binder.
    bindValue(st, 1, rowId);
    if (step(st) != SQLITE_ROW)
        return std::nullopt;
    std::vector<QVariant> row;
    for (int i = 0; i < int(cols.size()); ++i)
        row.push_back(readValue(st, i, cols[i]));
    return row;
}

} // namespace

std::unique_ptr<Backend> openSqliteBackend(const QString& path, const QString& password,
                                           bool readOnly) {
    // Opening never creates a file, and a file that is not writable opens read-only.
    return std::make_unique<SqliteBackend>(path, password, readOnly, false);
}

std::unique_ptr<Backend> createSqliteBackend(const QString& path, const QString& password) {
    // A new database always opens read-write and is keyed unless the password is empty.
    return std::make_unique<SqliteBackend>(path, password, false, true);
}

bool isPlainSqliteFile(const QString& path) {
    // Only the unencrypted header text at offset 0 is checked.
    return fileStartsWith(path, "SQLite format 3");
}

// A non-empty rollback journal beside the database marks an unfinished write.
bool hasHotJournal(const QString& path) {
    const QFileInfo journal(path + QStringLiteral("-journal"));
    return journal.isFile() && journal.size() > 0;
}

// The database path is shown with native separators, and the journal by its file name only.
QString hotJournalMessage(const QString& path) {
    return QStringLiteral("数据库文件“%1”旁有一个未完成写入的日志文件“%2”：上次写入该数据库的程序"
                          "没有正常结束，或它仍在写入。这里只读取数据库，不会改动它，因此无法"
                          "使用这个文件。请先关闭正在写入的程序，或在主系统中打开一次该数据库"
                          "使其恢复完整，然后再试。")
        .arg(QDir::toNativeSeparators(path),
             QFileInfo(path + QStringLiteral("-journal")).fileName());
}

bool isJetFile(const QString& path) {
    // Jet 3/4 and ACE files carry "Standard Jet DB" / "Standard ACE DB" at offset 4.
    return fileStartsWith(path, "Standard Jet DB", 4) || fileStartsWith(path, "Standard ACE DB", 4);
}

} // namespace platform::db
