// The picker's word filter over 100,000 rows, by a name fragment and by
// pinyin initials, next to a plain scan of the same strings for the same
// word: zoning rows, and registered mining rights as the registration
// picker reads them (names, holders, minerals and their initials built from
// the rows). Prints the times and the ratio filter / plain scan.
// Then the opening of two pickers at 10,000 and 100,000 rows next to a raw
// read of the same rows: the zoning picker on a plan database, and the
// registered-right picker on an SQLite registration database behind the
// mining link.
#include "bench/support/BenchSupport.h"
#include "common/AppState.h"
#include "common/Dict.h"
#include "common/PickList.h"
#include "common/Pinyin.h"
#include "pickers/RegisteredPickerLogic.h"
#include "pickers/RegistrationLinks.h"
#include "pickers/ZoningPickerLogic.h"
#include "pickers/registration/RegistrationSource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>

#include <cstdio>

namespace {

constexpr int kRows = 100000;

// Fills column 0 with the index, 2 with the type, 3 with the name and 4 with the initials, plus 16
// with the mineral. initials parallels places through the same i % 6. For i = 7: "河南磷矿区7" and
// "hnkq7".
std::vector<common::Pick_Row_Rec> makeRows() {
    // 湖北 and 河北 both map to "hb", as do 湖南 and 河南 to "hn".
    static const char* const places[] = {"河北", "河南", "湖北", "湖南", "山西", "山东"};
    static const char* const initials[] = {"hb", "hn", "hb", "hn", "sx", "sd"};
    static const char* const minerals[] = {"铁", "金", "磷", "铜", "煤"};
    std::vector<common::Pick_Row_Rec> rows(kRows);
    for (int i = 0; i < kRows; ++i) {
        auto& r = rows[size_t(i)];
        r[0] = QString::number(i);
        r[2] = QStringLiteral("一般矿区（勘查区）");
        r[3] = QString::fromUtf8(places[i % 6]) + QString::fromUtf8(minerals[i % 5]) +
               QStringLiteral("矿区%1").arg(i);
        r[4] = QString::fromLatin1(initials[i % 6]) + QStringLiteral("kq%1").arg(i);
        r[16] = QString::fromUtf8(minerals[i % 5]);
    }
    return rows;
}

// Times setBoxText together with the row count read back from the model.
double filterMs(common::PickFilterModel& m, const QString& word, int* shown) {
    QElapsedTimer t;
    t.start();
    m.setBoxText(word);
    *shown = m.rowCount();
    return double(t.nsecsElapsed()) / 1e6;
}

// Matches the name column case-sensitively and the initials column case-insensitively. For "河北铁"
// that is i % 30 == 0, 3,334 rows. For "hb" it is i % 6 of 0 or 2, 33,334 rows.
double plainMs(const std::vector<common::Pick_Row_Rec>& rows, const QString& word, int* shown) {
    QElapsedTimer t;
    t.start();
    int n = 0;
    for (const auto& r : rows)
        if (r[3].contains(word) || r[4].contains(word, Qt::CaseInsensitive))
            ++n;
    *shown = n;
    return double(t.nsecsElapsed()) / 1e6;
}

// Registered mining rights in memory, as the database would hand them over.
class Registrations : public pickers::RegistrationAccess {
public:
    // Builds n rows keyed by the registration column names. Place cycles by i % 6, holder by i % 5
    // and mineral code by i % 4.
    explicit Registrations(int n) {
        static const char* const places[] = {"迁安", "滦县", "承德", "兴隆", "涞源", "武安"};
        static const char* const holders[] = {"首钢矿业公司", "河钢集团", "紫金矿业", "开滦集团",
                                              "冀东水泥"};
        static const char* const codes[] = {"22001", "42200", "11001", "31010"};
        rows.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            QHash<QString, QString> r;
            r.insert(QStringLiteral("CK_GUID"), QStringLiteral("G%1").arg(i));
            r.insert(QStringLiteral("许可证号"),
                     QStringLiteral("C13000020%1").arg(i, 10, 10, QLatin1Char('0')));
            r.insert(QStringLiteral("矿山名称"),
                     QString::fromUtf8(places[i % 6]) + QStringLiteral("第%1矿").arg(i));
            r.insert(QStringLiteral("申请人"), QString::fromUtf8(holders[i % 5]));
            r.insert(QStringLiteral("项目类型"), QStringLiteral("1010"));
            r.insert(QStringLiteral("设计年限"), QString::number(10 + i % 30));
            r.insert(QStringLiteral("设计规模"), QString::number(5 + i % 200));
            r.insert(QStringLiteral("有效期起"), QStringLiteral("2020-01-05"));
            r.insert(QStringLiteral("矿区面积"), QStringLiteral("1.25"));
            r.insert(QStringLiteral("开采主矿种"), QString::fromLatin1(codes[i % 4]));
            rows.push_back(std::move(r));
        }
    }
    // Ignores the registration and source arguments and hands every row to fn. The lambdas capture
    // the row by reference, so they are only usable during the call.
    void pickerRows(common::Registration, pickers::RegSource,
                    const pickers::RegRowFn& fn) override {
        for (const auto& r : rows)
            fn({[&r](const QString& c) { return r.value(c); },
                [&r](const QString& c) { return r.contains(c); }});
    }
    // The remaining overrides do nothing and return default values; the benchmark reads only rows.
    pickers::Authority authority() override { return {}; }
    void candidates(common::Registration, pickers::RegSource, const pickers::ZoningBox&,
                    const pickers::RegRowFn&) override {}
    pickers::ImportOutcome importRights(common::Registration,
                                        const std::vector<pickers::PickedKey>&,
                                        const pickers::Authority&,
                                        const pickers::ImportProgress&) override {
        return {};
    }

    std::vector<QHash<QString, QString>> rows;
};

// The dictionary and ABIT.SYS are looked up under ../program next to the executable; without them
// this section is skipped.
void registrationPicker() {
    auto& app = common::App();
    app.Program_Dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../program");
    if (!common::Load_Dict() || !common::Load_ABIT()) {
        std::printf("registration rows: dictionary or ABIT.SYS not found, skipped\n");
        return;
    }
    Registrations reg(kRows);
    QElapsedTimer t;
    t.start();
    // Times turning the 100,000 in-memory rows into picker records.
    auto rows = pickers::loadRegisteredRows(reg, common::Registration::Mining,
                                            pickers::RegSource::Registered);
    std::printf("registration rows: %d read into records in %.1f ms\n", kRows,
                double(t.nsecsElapsed()) / 1e6);
    common::PickRowModel src(pickers::registeredColumns(common::Registration::Mining));
    src.setRows(rows);
    common::PickFilterModel m(&src);
    m.setSearch(pickers::registeredSearch(common::Registration::Mining));
    const auto search = pickers::registeredSearch(common::Registration::Mining);
    std::vector<std::pair<QString, QString>> texts;
    texts.reserve(rows.size());
    // The plain scan's texts are built once, outside any timing. They are passed through
    // upperLatin so they compare with the upper-cased word.
    for (const auto& r : rows)
        texts.emplace_back(common::upperLatin(common::searchTextA(r, 0, search)),
                           common::upperLatin(common::searchTextB(r, 0, search)));
    // Each word typed letter by letter, as the user types it; the last
    // keystroke is the one compared with the plain scan.
    for (const char* w : {"迁安第12", "qad12", "sgky"}) {
        const QString word = QString::fromUtf8(w);
        // Clearing the box first makes each word's prefix sequence start from all rows.
        m.setBoxText({});
        double worst = 0;
        int a = 0;
        // Each prefix, from one character up to the whole word, is one keystroke; worst keeps the
        // slowest.
        for (qsizetype k = 1; k <= word.size(); ++k)
            worst = std::max(worst, filterMs(m, word.left(k), &a));
        // f is a further setting of the full word after the prefixes, and it is the figure
        // compared with the plain scan.
        const double f = filterMs(m, word, &a);
        // The same search texts, prepared once, scanned for the word.
        QElapsedTimer p;
        p.start();
        int b = 0;
        const QString upper = common::upperLatin(word);
        for (size_t i = 0; i < rows.size(); ++i)
            if (texts[i].first.contains(upper) || texts[i].second.contains(upper))
                ++b;
        const double pm = double(p.nsecsElapsed()) / 1e6;
        // The ratio prints 0 when the scan took no measurable time.
        std::printf("registration word %-10s shown %6d  filter %8.2f ms (slowest keystroke "
                    "%.2f ms)  plain scan %8.2f ms (%d)  ratio %.2f\n",
                    w, a, f, worst, pm, b, pm > 0 ? f / pm : 0.0);
    }
}

// N zonings with names, types, minerals, date and area.
void fillZonings(platform::db::Connection& c, int n) {
    // All inserts share one transaction, committed once at the end.
    platform::db::Transaction tx(c);
    for (int i = 0; i < n; ++i)
        c.execute(QStringLiteral("insert into DB_FORMULA_AREA_MESS (FAQ_UID,QT_SEQUENCE,"
                                 "NA_AREA_NAME,NA_AREA_TYPE,NA_MAIN_MINE,NA_OTHER_MINE,"
                                 "NA_CONTROL_MINE,DT_APPROVE_DATE,QT_TOTAL_AREA) values "
                                 "(?,?,?,'一般矿区（勘查区）',?,?,'铁,金','2020-05-01',?)"),
                  {QStringLiteral("Z%1").arg(i, 31, 10, QChar(u'0')), i,
                   QStringLiteral("第%1号铁矿区").arg(i),
                   i % 2 ? QStringLiteral("22001") : QStringLiteral("42200"),
                   QStringLiteral("11001"), 10.5 + i % 100});
    tx.commit();
}

// N mining registrations, keyed as the registration system keys them.
platform::db::ConnectionPtr registrationDb(const QTemporaryDir& dir, int n) {
    // Creates one SQLite file per size in the temporary directory, with the registration table's
    // 21 columns.
    auto c = platform::db::Connection::create();
    c->createFile(dir.filePath(QStringLiteral("reg%1.db").arg(n)));
    c->execute(QStringLiteral(
        "create table 采矿申请登记 (CK_GUID varchar(38) primary key, 许可证号 varchar(30), "
        "矿山名称 varchar(120), 申请人 varchar(120), 项目类型 integer, 设计年限 real, "
        "设计规模 real, 规模单位 varchar(20), 有效期起 date, 有效期止 date, 受理日期 date, "
        "矿区面积 real, 开采主矿种 varchar(10), 储量单位 varchar(20), 区域坐标 text, "
        "发证机关编码 varchar(6), 发证机关名称 varchar(60), 东经起 real, 东经止 real, "
        "北纬起 real, 北纬止 real)"));
    static const char* const codes[] = {"22001", "42200", "11001", "31010"};
    platform::db::Transaction tx(*c);
    for (int i = 0; i < n; ++i) {
        // Rights sit on a grid 0.02° apart: 40 per row from 114°E, rows from 25°N. The row index
        // wraps at 400, so positions repeat after 16,000 rights. For i = 41: w = 114.02, s =
        // 25.02; each box is 0.01° square.
        const double w = 114.0 + (i % 40) * 0.02, s = 25.0 + (i / 40 % 400) * 0.02;
        c->execute(
            QStringLiteral("insert into 采矿申请登记 values (?,?,?,?,1010,15,6,'万吨/年',?,?,?,"
                           "1.5,?,'吨','1,4,1,114.1,25.2,2,114.2,25.2,3,114.2,25.1,4,114.1,"
                           "25.1,650,150,,1,','360700','赣州市国土资源局',?,?,?,?)"),
            {QStringLiteral("K%1").arg(i, 7, 10, QChar(u'0')),
             QStringLiteral("C3607002020010112%1").arg(i, 6, 10, QChar(u'0')),
             QStringLiteral("第%1号钨矿").arg(i),
             QStringLiteral("赣州某矿业有限公司%1").arg(i % 50),
             QDate(2000 + i % 25, 1 + i % 12, 1 + i % 28), QDate(2030, 1 + i % 12, 1 + i % 28),
             QDate(1999 + i % 25, 1 + i % 12, 1 + i % 28), QString::fromLatin1(codes[i % 4]), w,
             w + 0.01, s, s + 0.01});
    }
    tx.commit();
    return c;
}

void pickerOpening(const std::vector<int>& sizes) {
    std::vector<bench::Steps> runs;
    for (int n : sizes) {
        bench::Steps st;
        {
            bench::PlanCopy plan;
            fillZonings(*plan.conn, n);
            size_t got = 0;
            // Both sides are timed as processor time, median of 9.
            const double open =
                bench::medianCpuMs([&] { got = pickers::loadZoningRows(*plan.conn).size(); }, 9);
            const double raw = bench::medianCpuMs(
                [&] {
                    std::vector<std::vector<QVariant>> rows;
                    plan.conn->readRows(
                        QStringLiteral("select FAQ_UID,NA_AREA_TYPE,NA_AREA_NAME,NA_CONTROL_MINE,"
                                       "DT_APPROVE_DATE,QT_TOTAL_AREA,NA_MAIN_MINE,NA_OTHER_MINE "
                                       "from DB_FORMULA_AREA_MESS order by QT_SEQUENCE"),
                        {}, [&](const QVariant* v, int count) { rows.emplace_back(v, v + count); });
                },
                9);
            // A short read is reported on stderr, and the timings are still recorded.
            if (got != size_t(n))
                std::fprintf(stderr, "zoning picker read %zu of %d rows\n", got, n);
            st[QStringLiteral("zoning picker")] = {open, raw};
        }
        {
            QTemporaryDir dir;
            // The registration database becomes Ext_Link[0]'s connection, with Allow set, before
            // linkedRegistration is called.
            auto& link = common::App().Ext_Link[0];
            link.Conn = registrationDb(dir, n);
            link.Allow = true;
            const auto access = pickers::linkedRegistration(common::Registration::Mining);
            size_t got = 0;
            const double open = bench::medianCpuMs(
                [&] {
                    got = pickers::loadRegisteredRows(*access, common::Registration::Mining,
                                                      pickers::RegSource::Registered)
                              .size();
                },
                9);
            // The same statement's rows, every value copied out.
            const pickers::registration::RegistrationSource src(common::Registration::Mining,
                                                                link.Conn);
            // The raw side reads the same statement through RegistrationSource and copies every
            // column into a QVariant per row.
            const double raw = bench::medianCpuMs(
                [&] {
                    std::vector<std::vector<QVariant>> rows;
                    src.readPickerRows(
                        pickers::registration::Source::Registered,
                        [&](const pickers::registration::Row& r) {
                            std::vector<QVariant> v(pickers::registration::kColumnCount);
                            for (int c = 0; c < pickers::registration::kColumnCount; ++c)
                                v[size_t(c)] = r.value(pickers::registration::Column(c));
                            rows.push_back(std::move(v));
                        });
                },
                9);
            if (got != size_t(n))
                std::fprintf(stderr, "registered-right picker read %zu of %d rows\n", got, n);
            st[QStringLiteral("registered-right picker")] = {open, raw};
            // The link's connection is dropped before the temporary directory holding the file
            // goes out of scope.
            link.Conn.reset();
        }
        runs.push_back(std::move(st));
    }
    std::printf("\nOpening a picker: its rows read into records, next to a raw read of the same "
                "rows (processor time, median of 9; goal: ratio <= 1.5)\n");
    std::printf("%-24s %8s %10s %10s %7s\n", "picker", "rows", "open ms", "raw ms", "ratio");
    for (size_t i = 0; i < runs.size(); ++i)
        for (const auto& [name, t] : runs[i])
            std::printf("%-24s %8d %10.1f %10.1f %7.2f\n", qPrintable(name), sizes[i], t.first,
                        t.second, t.first / t.second);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The SQL functions are registered before any database is opened.
    common::registerSqlFunctions();
    const auto rows = makeRows();
    common::PickRowModel src({{"序号", 600, common::CellAlign::Centre, -1},
                              {"区域名称", 3500, common::CellAlign::Left, 3}});
    src.setRows(rows);
    common::PickFilterModel m(&src);
    std::printf("rows: %d\n", kRows);
    // "河北铁" tests a name fragment and "hb" tests pinyin initials.
    for (const char* w : {"河北铁", "hb"}) {
        const QString word = QString::fromUtf8(w);
        int a = 0, b = 0;
        // Each word is filtered from an empty box, so both words start from all rows.
        m.setBoxText({});
        const double f = filterMs(m, word, &a);
        const double p = plainMs(rows, word, &b);
        std::printf("word %-8s shown %6d  filter %8.2f ms  plain scan %8.2f ms (%d)  ratio %.2f\n",
                    w, a, f, p, b, p > 0 ? f / p : 0.0);
    }
    registrationPicker();
    pickerOpening(bench::sizesFromArgs(argc, argv, {10000, 100000}));
    return 0;
}
