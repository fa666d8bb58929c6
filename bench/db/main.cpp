// Writes and reads back 100,000 rows shaped like DB_PLAN_MINING through the
// database layer and through the raw SQLCipher API, and prints the ratio
// layer/raw for each path (goal: at most 1.3), as the median of paired runs.
//
//   bench_db [rows] [--key]     --key encrypts every file with a password
//   bench_db --only=PATH        one path alone (see main), for a profiler
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

using namespace platform::db;

namespace {

// createSql maps each kind to its SQL type name, and rawRead uses Date to rebuild dates from text.
enum class Kind { Text, Memo, Int, Small, Double, Date };

struct Column {
    const char* name;
    Kind kind;
    // Only Text columns use this, as the VARCHAR length; the other kinds leave it 0.
    int size;
};

// Thirty fields in the order of the plan's mining table.
const Column kColumns[] = {
    {"ITEM_UID", Kind::Text, 32},
    {"FAQ_UID", Kind::Text, 32},
    {"QT_SEQUENCE", Kind::Int, 0},
    {"ID_MINE_NO", Kind::Small, 0},
    {"QT_MAIN_MINE", Kind::Int, 0},
    {"NA_MINE_TYPE", Kind::Text, 10},
    {"NA_RESOURCE_RESERVES1", Kind::Double, 0},
    {"NA_RESERVES_UNIT1", Kind::Text, 20},
    {"NA_RESOURCE_RESERVES2", Kind::Double, 0},
    {"NA_RESERVES_UNIT2", Kind::Text, 20},
    {"NA_MINE_NAME", Kind::Text, 100},
    {"QT_DIGINGS_AREA", Kind::Double, 0},
    {"NA_MAP_NO", Kind::Text, 20},
    {"NA_APPENDIX", Kind::Memo, 0},
    {"NA_SETTING_TYPE", Kind::Text, 20},
    {"NA_CONTROL_MINE", Kind::Text, 30},
    {"QT_LONGEAST_START", Kind::Double, 0},
    {"QT_LONGEAST_END", Kind::Double, 0},
    {"QT_LATNORTH_START", Kind::Double, 0},
    {"QT_LATNORTH_END", Kind::Double, 0},
    {"NA_AREA_COORDINATE", Kind::Memo, 0},
    {"DT_APPROVE_DATE", Kind::Date, 0},
    {"NA_APPLY_PERSON", Kind::Text, 100},
    {"NA_GOV_CODE", Kind::Text, 6},
    {"NA_GOV_NAME", Kind::Text, 100},
    {"QT_DESIGN_SCOPE", Kind::Double, 0},
    {"NA_SCOPE_UNIT", Kind::Text, 20},
    {"QT_FACT_SCOPE", Kind::Double, 0},
    {"QT_SERVICE_YEAR", Kind::Double, 0},
    {"ID_LICENCEID", Kind::Text, 30},
};
// This is 30. Every row from makeRows must hold exactly this many values in the order of kColumns,
// because binding, reading and checksums all go by position.
constexpr int kColumnCount = int(std::size(kColumns));

// Builds, for example, "CREATE TABLE DB_PLAN_MINING (ITEM_UID VARCHAR(32), ...)". Under SQLite's
// affinity rules DOUBLE gives REAL and DATETIME gives NUMERIC, so a "yyyy-MM-dd" date, not being a
// number, stays text.
QString createSql() {
    QStringList defs;
    for (const Column& c : kColumns) {
        QString type;
        switch (c.kind) {
        case Kind::Text:
            type = QStringLiteral("VARCHAR(%1)").arg(c.size);
            break;
        case Kind::Memo:
            type = QStringLiteral("TEXT");
            break;
        case Kind::Int:
            type = QStringLiteral("INTEGER");
            break;
        case Kind::Small:
            type = QStringLiteral("SMALLINT");
            break;
        case Kind::Double:
            type = QStringLiteral("DOUBLE");
            break;
        case Kind::Date:
            type = QStringLiteral("DATETIME");
            break;
        }
        defs << QString::fromLatin1(c.name) + u' ' + type;
    }
    return QStringLiteral("CREATE TABLE DB_PLAN_MINING (%1)").arg(defs.join(QStringLiteral(", ")));
}

// Yields one "?" per column in kColumns order, so parameter k+1 binds column k.
QString insertSql() {
    QStringList names, marks;
    for (const Column& c : kColumns) {
        names << QString::fromLatin1(c.name);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO DB_PLAN_MINING (%1) VALUES (%2)")
        .arg(names.join(u','), marks.join(u','));
}

// The values of row i, made once so every path writes the same data.
std::vector<std::vector<QVariant>> makeRows(int n) {
    const QString coord = QStringLiteral(
        "1,4,1,39512345.12,4312345.67,2,39513345.12,4312345.67,3,39513345.12,4313345.67,"
        "4,39512345.12,4313345.67,0,0,1，2,1,");
    // All rows are built before any timer starts, so every path writes identical values and
    // building them costs none of the measured time.
    std::vector<std::vector<QVariant>> rows(n);
    for (int i = 0; i < n; ++i) {
        auto& r = rows[i];
        r.reserve(kColumnCount);
        // The key is i as 32 uppercase hex digits; i = 255 gives thirty 0s followed by "FF". Every
        // tenth row has a null appendix and only every third row has a control-mine value, so both
        // NULL and text binding run. Dates step from 2010-01-01 by i % 4000 days.
        r = {QStringLiteral("%1").arg(i, 32, 16, QLatin1Char('0')).toUpper(),
             QStringLiteral("6B29FC40CA471067B31D00DC01CA0000"),
             i + 1,
             1,
             11034 + i % 7,
             QStringLiteral("主要矿产"),
             1234.5 + i,
             QStringLiteral("万吨"),
             i * 0.25,
             QStringLiteral("千吨"),
             QStringLiteral("第%1号采矿区").arg(i),
             3.75 + i % 100,
             QStringLiteral("I-%1").arg(i % 999),
             i % 10 == 0 ? QVariant() : QVariant(QStringLiteral("备注：示例数据。")),
             QStringLiteral("空白区新设"),
             i % 3 == 0 ? QVariant(QStringLiteral("钨矿、锑矿")) : QVariant(),
             111.25 + i * 1e-5,
             111.5 + i * 1e-5,
             30.125 + i * 1e-5,
             30.375 + i * 1e-5,
             coord,
             QDate(2010, 1, 1).addDays(i % 4000),
             QStringLiteral("某某矿业有限公司"),
             QStringLiteral("110000"),
             QStringLiteral("北京市规划和自然资源委员会"),
             30.0 + i % 50,
             QStringLiteral("万吨/年"),
             25.0,
             15.0 + i % 20,
             QStringLiteral("C1100002010%1").arg(i, 12, 10, QLatin1Char('0'))};
    }
    return rows;
}

const QString kKey = QStringLiteral("b3nch;密码");

// ----------------------------------------------------------------- raw

void check(int rc, sqlite3* db, const char* what) {
    // DONE and ROW count as success too, so the same check fits open, exec, prepare and step. Any
    // other code prints the message and ends the process. It uses the handle's message when there
    // is one and the code's text otherwise.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        std::exit(1);
    }
}

sqlite3* rawOpen(const QString& path, bool key) {
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
          db, "open");
    // SQLCipher needs the key set before the first read or write of the database, which is why it
    // comes straight after the open and before any statement.
    if (key) {
        const QByteArray k = kKey.toUtf8();
        sqlite3_key(db, k.constData(), k.size());
    }
    return db;
}

// An invalid QVariant binds NULL. Int binds as a 64-bit integer and Double as a real. A QDate
// binds as text such as "2010-01-01", matching what rawRead parses back. Anything else binds as
// UTF-8 text.
void rawBind(sqlite3_stmt* st, int i, const QVariant& v) {
    if (!v.isValid()) {
        sqlite3_bind_null(st, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
        sqlite3_bind_int64(st, i, v.toInt());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(st, i, v.toDouble());
        break;
    case QMetaType::QDate: {
        const QByteArray t = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because t is destroyed at
        // the end of this case block.
        sqlite3_bind_text(st, i, t.constData(), t.size(), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, i, t.constData(), t.size(), SQLITE_TRANSIENT);
    }
    }
}

double rawWrite(const QString& path, const std::vector<std::vector<QVariant>>& rows, bool key) {
    sqlite3* db = rawOpen(path, key);
    // Creating the table happens before the timer starts, so only the inserts are measured.
    check(sqlite3_exec(db, createSql().toUtf8().constData(), nullptr, nullptr, nullptr), db,
          "create");
    QElapsedTimer t;
    t.start();
    // All rows go in one transaction, so the file is committed once rather than once per row.
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = insertSql().toUtf8();
    // The statement is prepared once and reset after each step. Every column is rebound on each
    // row, so no value carries over from the row before.
    check(sqlite3_prepare_v2(db, sql.constData(), sql.size(), &st, nullptr), db, "prepare");
    for (const auto& r : rows) {
        for (int c = 0; c < kColumnCount; ++c)
            rawBind(st, c + 1, r[c]);
        check(sqlite3_step(st), db, "step");
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    // The time is taken before close, so closing the file is not counted.
    const double ms = t.nsecsElapsed() / 1e6;
    sqlite3_close(db);
    return ms;
}

// Reads every row and turns each value into what the programs use (text,
// number, date), as the layer must.
double rawRead(const QString& path, bool key, double& checksum) {
    sqlite3* db = rawOpen(path, key);
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT * FROM DB_PLAN_MINING", -1, &st, nullptr), db, "prepare");
    std::vector<std::vector<QVariant>> rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<QVariant> row(kColumnCount);
        for (int c = 0; c < kColumnCount; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_NULL:
                break;
            case SQLITE_INTEGER:
                // Narrowed to int. The integers written here are row indexes and small codes, so
                // they fit.
                row[c] = int(sqlite3_column_int64(st, c));
                break;
            case SQLITE_FLOAT:
                row[c] = sqlite3_column_double(st, c);
                break;
            default: {
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                const QString s = QString::fromUtf8(p, sqlite3_column_bytes(st, c));
                // Only a 10-character date such as "2010-03-15" is split at positions 0, 5 and 8
                // into QDate(2010, 3, 15). Other text stays a string.
                if (kColumns[c].kind == Kind::Date && s.size() == 10)
                    row[c] = QDate(s.left(4).toInt(), s.mid(5, 2).toInt(), s.mid(8, 2).toInt());
                else
                    row[c] = s;
            }
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    // The checksum is column 2 (QT_SEQUENCE) plus the length of column 10 (NA_MINE_NAME).
    // layerRead must add up the same two columns for the totals to match.
    for (const auto& r : rows)
        checksum += r[2].toDouble() + r[10].toString().size();
    const double ms = t.nsecsElapsed() / 1e6;
    sqlite3_close(db);
    return ms;
}

// ----------------------------------------------------------------- layer

ConnectionPtr layerCreate(const QString& path, bool key) {
    auto c = Connection::create();
    // An empty QString stands for no password. The table is created here, before either writer
    // starts its timer.
    c->createFile(path, key ? kKey : QString());
    c->execute(createSql());
    return c;
}

double layerWriteRecordset(const QString& path, const std::vector<std::vector<QVariant>>& rows,
                           bool key) {
    auto c = layerCreate(path, key);
    QElapsedTimer t;
    t.start();
    QStringList names;
    for (const Column& col : kColumns)
        names << QString::fromLatin1(col.name);
    c->beginTrans();
    Recordset rs;
    // "WHERE 1=0" opens the keyset recordset on the table's columns without loading any rows, so
    // it serves only for adding new ones.
    rs.open(QStringLiteral("SELECT * FROM DB_PLAN_MINING WHERE 1=0"), c, CursorType::Keyset,
            LockType::Optimistic);
    for (const auto& r : rows) {
        rs.addNew();
        for (int col = 0; col < kColumnCount; ++col)
            rs.field(names[col]) = r[col]; // by name, as the forms write
        rs.update();
    }
    rs.close();
    c->commitTrans();
    const double ms = t.nsecsElapsed() / 1e6;
    c->close();
    return ms;
}

// This is the same bound-value insert as rawWrite, through the layer: one transaction, the same
// SQL, and the parameter list refilled for each row.
double layerWriteExecute(const QString& path, const std::vector<std::vector<QVariant>>& rows,
                         bool key) {
    auto c = layerCreate(path, key);
    QElapsedTimer t;
    t.start();
    const QString sql = insertSql();
    c->beginTrans();
    QVariantList params;
    params.reserve(kColumnCount);
    for (const auto& r : rows) {
        params.clear();
        for (const QVariant& v : r)
            params.append(v);
        c->execute(sql, params);
    }
    c->commitTrans();
    const double ms = t.nsecsElapsed() / 1e6;
    c->close();
    return ms;
}

// Both modes read all 30 values of every row. byName looks each one up by column name, the other
// mode by index. Both add the same two values to the checksum as rawRead does.
double layerRead(const QString& path, bool key, bool byName, double& checksum) {
    auto c = Connection::create();
    c->openFile(path, key ? kKey : QString());
    QElapsedTimer t;
    t.start();
    Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM DB_PLAN_MINING"), c, CursorType::ForwardOnly,
            LockType::ReadOnly);
    QStringList names;
    for (const Column& col : kColumns)
        names << QString::fromLatin1(col.name);
    for (; !rs.eof(); rs.moveNext()) {
        if (byName) {
            checksum += rs.value(names[2]).toDouble() + rs.value(names[10]).toString().size();
            for (int col = 0; col < kColumnCount; ++col)
                (void)rs.value(names[col]);
        } else {
            checksum += rs.value(2).toDouble() + rs.value(10).toString().size();
            for (int col = 0; col < kColumnCount; ++col)
                (void)rs.value(col);
        }
    }
    const double ms = t.nsecsElapsed() / 1e6;
    rs.close();
    c->close();
    return ms;
}

void row(const char* what, double layer, double raw, double ratio) {
    std::printf("%-44s %10.1f ms  raw %10.1f ms  ratio %5.2f %s\n", what, layer, raw, ratio,
                ratio <= 1.3 ? "" : " (above 1.3)");
    // Flushing shows each line at once, even when stdout goes to a file or pipe.
    std::fflush(stdout);
}

// The sort order matches the columns of IX_LIST, so the index alone can answer the query.
const char* const kListSql =
    "SELECT ITEM_UID, NA_MINE_NAME FROM DB_PLAN_MINING ORDER BY NA_MINE_NAME, ITEM_UID";

// IF NOT EXISTS lets this run on a file that already has the index. It is called before the list
// pairs, so building the index is never timed.
void listIndex(const QString& path, bool key) {
    auto c = Connection::create();
    c->openFile(path, key ? kKey : QString());
    c->execute(QStringLiteral("CREATE INDEX IF NOT EXISTS IX_LIST ON DB_PLAN_MINING "
                              "(NA_MINE_NAME, ITEM_UID)"));
}

double rawList(const QString& path, bool key, double& checksum) {
    sqlite3* db = rawOpen(path, key);
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, kListSql, -1, &st, nullptr), db, "prepare");
    std::vector<std::pair<QString, QString>> list;
    while (sqlite3_step(st) == SQLITE_ROW) {
        auto text = [&](int c) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                     sqlite3_column_bytes(st, c));
        };
        list.emplace_back(text(0), text(1));
    }
    sqlite3_finalize(st);
    for (const auto& [k, name] : list)
        checksum += k.size() + name.size();
    const double ms = t.nsecsElapsed() / 1e6;
    sqlite3_close(db);
    return ms;
}

// readRows passes a pointer to the row's values. The list query selects two columns, so v[0] and
// v[1] are the key and the name.
double layerList(const QString& path, bool key, double& checksum) {
    auto c = Connection::create();
    c->openFile(path, key ? kKey : QString());
    QElapsedTimer t;
    t.start();
    std::vector<std::pair<QString, QString>> list;
    c->readRows(QString::fromLatin1(kListSql), {}, [&](const QVariant* v, int) {
        list.emplace_back(v[0].toString(), v[1].toString());
    });
    for (const auto& [k, name] : list)
        checksum += k.size() + name.size();
    const double ms = t.nsecsElapsed() / 1e6;
    c->close();
    return ms;
}

} // namespace

// Processor time of this thread, in ms: what the code itself costs, apart
// from waiting for the disk or for a turn on a loaded machine.
double cpuMs() {
    timespec ts{};
    // For example, 2 s and 500,000,000 ns come to 2,500 ms.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int n = 100000;
    bool key = false;
    // "--key" turns on encryption. Any argument that reads as a positive integer sets the row
    // count. Others, "--only=..." among them, read as 0 and are skipped here.
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == u"--key")
            key = true;
        else if (a.toInt() > 0)
            n = a.toInt();
    }
    // The temporary directory and every file made in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    const auto rows = makeRows(n);
    // One path alone, for a profiler: --only=execute|recordset|read|readname|raw|rawread
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (!a.startsWith(u"--only="))
            continue;
        // Seven is the length of "--only=".
        const QString what = a.mid(7);
        double sum = 0;
        double ms = 0;
        const double cpu0 = cpuMs();
        // rawread, read and readname write a file first, without timing it. The printed ms covers
        // only the named step, while the thread processor time covers the whole run.
        if (what == u"raw")
            ms = rawWrite(dir.filePath(QStringLiteral("raw.db")), rows, key);
        else if (what == u"rawread") {
            rawWrite(dir.filePath(QStringLiteral("raw.db")), rows, key);
            ms = rawRead(dir.filePath(QStringLiteral("raw.db")), key, sum);
        } else if (what == u"execute")
            ms = layerWriteExecute(dir.filePath(QStringLiteral("exe.db")), rows, key);
        else if (what == u"recordset")
            ms = layerWriteRecordset(dir.filePath(QStringLiteral("rs.db")), rows, key);
        else {
            // Any name not matched above, "read" among them, lands here. Only "readname" reads by
            // name.
            layerWriteExecute(dir.filePath(QStringLiteral("exe.db")), rows, key);
            ms = layerRead(dir.filePath(QStringLiteral("exe.db")), key, what == u"readname", sum);
        }
        std::printf("%s: %.1f ms (whole run %.1f ms processor time)\n", qPrintable(what), ms,
                    cpuMs() - cpu0);
        // Only the first --only argument runs, then the program ends without the paired table.
        return 0;
    }
    std::printf("%d rows of %d columns, %s files\n\n", n, kColumnCount,
                key ? "encrypted" : "plain");

    // Paired runs: each layer run right after a raw run on a fresh file, so
    // both see the same machine load; the median of the pairs' ratios counts.
    constexpr int kPairs = 5;
    int file = 0;
    // Each call gives a new name: f1.db, f2.db and so on. Every write therefore starts on an empty
    // file, where CREATE TABLE cannot fail on an existing table.
    auto next = [&] { return dir.filePath(QStringLiteral("f%1.db").arg(++file)); };
    // Each pair runs raw then layer, so both see nearly the same machine load. With five pairs
    // each median is the third value after sorting. The printed ratio is the median of the pair
    // ratios, which need not equal the layer median divided by the raw median.
    auto paired = [&](const char* what, auto&& raw, auto&& layer) {
        std::vector<double> ratios, rawMs, layerMs;
        for (int i = 0; i < kPairs; ++i) {
            const double r = raw();
            const double l = layer();
            rawMs.push_back(r);
            layerMs.push_back(l);
            ratios.push_back(l / r);
        }
        auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        row(what, median(layerMs), median(rawMs), median(ratios));
    };
    try {
        // These first two files, f1 and f2, are written once here and then only read by the read
        // and list pairs. The layer file is written through the Recordset path.
        const QString rawFile = next();
        const QString layerFile = next();
        rawWrite(rawFile, rows, key);
        layerWriteRecordset(layerFile, rows, key);
        paired(
            "write: execute with bound values", [&] { return rawWrite(next(), rows, key); },
            [&] { return layerWriteExecute(next(), rows, key); });
        paired(
            "write: Recordset addNew/update (by name)", [&] { return rawWrite(next(), rows, key); },
            [&] { return layerWriteRecordset(next(), rows, key); });
        double sumRaw = 0, sumIdx = 0, sumName = 0;
        paired(
            "read:  Recordset, fields by position",
            [&] {
                // Each sum is reset before its run, so after the pairs each holds one run's
                // checksum and the totals can be compared at the end.
                sumRaw = 0;
                return rawRead(rawFile, key, sumRaw);
            },
            [&] {
                sumIdx = 0;
                return layerRead(layerFile, key, false, sumIdx);
            });
        paired(
            "read:  Recordset, fields by name",
            [&] {
                sumRaw = 0;
                return rawRead(rawFile, key, sumRaw);
            },
            [&] {
                sumName = 0;
                return layerRead(layerFile, key, true, sumName);
            });
        // The list of a record window: two columns through a covering index.
        listIndex(rawFile, key);
        listIndex(layerFile, key);
        double listRaw = 0, listLayer = 0;
        paired(
            "read:  list columns, covering index",
            [&] {
                listRaw = 0;
                return rawList(rawFile, key, listRaw);
            },
            [&] {
                listLayer = 0;
                return layerList(layerFile, key, listLayer);
            });
        // The raw and layer sides must read the same values. A differing checksum is printed, but
        // the program still returns 0.
        if (sumRaw != sumIdx || sumRaw != sumName || listRaw != listLayer)
            std::printf("\nchecksums differ: raw %.3f, layer %.3f / %.3f; list %.3f / %.3f\n",
                        sumRaw, sumIdx, sumName, listRaw, listLayer);
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.error().boxText()));
        return 1;
    }
    return 0;
}
