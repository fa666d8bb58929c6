// The registration row source: which rows each list takes and in which
// order, the same through statements and through the in-program filter that
// a legacy Access file needs.
#include "pickers/registration/RegistrationSource.h"
#include "common/AppState.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace pickers::registration;
using platform::db::Connection;
using platform::db::ConnectionPtr;

// A small mining registration database as an SQLite file.
struct MiningDb {
    // The temporary directory holds reg.db.
    QTemporaryDir dir;
    ConnectionPtr conn = Connection::create();

    // Both tables get the same columns, so each test can fill either one with add.
    MiningDb() {
        conn->createFile(dir.filePath(QStringLiteral("reg.db")));
        for (const char* table : {"采矿申请登记", "项目档案"})
            conn->execute(
                QStringLiteral(
                    "create table %1 (CK_GUID varchar(38), 许可证号 varchar(30), "
                    "矿山名称 varchar(100), 申请人 varchar(100), 项目类型 integer, "
                    "设计年限 real, 设计规模 real, 规模单位 varchar(20), 有效期起 date, "
                    "有效期止 date, 受理日期 date, 矿区面积 real, 开采主矿种 varchar(10), "
                    "储量单位 varchar(20), 区域坐标 text, 发证机关编码 varchar(6), "
                    "发证机关名称 varchar(50), 东经起 real, 东经止 real, 北纬起 real, "
                    "北纬止 real)")
                    .arg(QString::fromUtf8(table)));
    }
    void add(const char* table, const QString& key, const QVariant& kind, const QVariant& from,
             const QVariant& accepted, double w = 0, double e = 0, double s = 0, double n = 0) {
        // Only the key, a name of "矿" plus the key, the kind, two dates and the box are set, and
        // every other column stays NULL. The default box is all zeros.
        conn->execute(QStringLiteral("insert into %1 (CK_GUID,矿山名称,项目类型,有效期起,受理日期,"
                                     "东经起,东经止,北纬起,北纬止) values (?,?,?,?,?,?,?,?,?)")
                          .arg(QString::fromUtf8(table)),
                      {key, QStringLiteral("矿") + key, kind, from, accepted, w, e, s, n});
    }
};

// The keys come back in the order the read function delivers the rows.
QStringList keysOf(const std::function<void(const RowFn&)>& read) {
    QStringList out;
    read([&](const Row& r) { out << r.text(Column::Key); });
    return out;
}

// The parameter is passed to setFiltersHere: false means the statement does the filtering, true
// means the in-program filter does.
class BothWays : public ::testing::TestWithParam<bool> {};

// The registered list keeps A, B, D and E and leaves out C (1070) and F (no kind). It orders them
// by validity start, latest first. D and B share 2020-05-01, and D goes first because it was
// accepted later, on 2020-03-01. E has no start and comes last. The archive list keeps only H and
// leaves out G and I.
TEST_P(BothWays, PickerListLeavesOutCancellationsAndOrdersByValidityThenAcceptance) {
    MiningDb db;
    const QVariant null;
    db.add("采矿申请登记", "A", 1010, "2015-01-01", "2014-12-01");
    db.add("采矿申请登记", "B", 1030, "2020-05-01", "2020-01-01");
    db.add("采矿申请登记", "C", 1070, "2021-01-01", "2020-12-01"); // cancelled
    db.add("采矿申请登记", "D", 1020, "2020-05-01", "2020-03-01"); // same start, later accepted
    db.add("采矿申请登记", "E", 1010, null, "2022-01-01");         // no start: last
    db.add("采矿申请登记", "F", null, "2023-01-01", null);         // no kind: not listed
    db.add("项目档案", "G", 70, "2019-01-01", null);
    db.add("项目档案", "H", 40, "2018-01-01", null); // two-digit kinds stay in the archive
    db.add("项目档案", "I", 1070, "2017-01-01", null);
    RegistrationSource src(Registration::Mining, db.conn);
    src.setFiltersHere(GetParam());
    EXPECT_EQ(keysOf([&](const RowFn& fn) { src.readPickerRows(Source::Registered, fn); }),
              QStringList({"D", "B", "A", "E"}));
    EXPECT_EQ(keysOf([&](const RowFn& fn) { src.readPickerRows(Source::Archive, fn); }),
              QStringList({"H"}));
}

// A row counts when its east-west range meets 114.2–114.5 and its north-south range meets
// 25.55–25.75. "edge" starts exactly at 114.5 and counts. "beside" starts at 114.51 and does not,
// and "south" ends at 25.5, below 25.55. The registered candidates keep the 1070 row but not kind
// 30. The archive keeps only a-ok, leaving out 1070 and 40.
TEST_P(BothWays, CandidatesOverlapTheZoningBoxOnBothAxes) {
    MiningDb db;
    // Zoning 114.2–114.5 E, 25.55–25.75 N.
    const Box zone{114.2, 114.5, 25.55, 25.75};
    db.add("采矿申请登记", "inside", 1010, {}, {}, 114.3, 114.4, 25.6, 25.7);
    db.add("采矿申请登记", "covers", 1010, {}, {}, 114.0, 115.0, 25.0, 26.0);
    db.add("采矿申请登记", "edge", 1010, {}, {}, 114.5, 114.6, 25.6, 25.7);    // touches east edge
    db.add("采矿申请登记", "beside", 1010, {}, {}, 114.51, 114.6, 25.6, 25.7); // east of it
    db.add("采矿申请登记", "south", 1010, {}, {}, 114.3, 114.4, 25.0, 25.5);
    db.add("采矿申请登记", "cancel", 1070, {}, {}, 114.3, 114.4, 25.6, 25.7); // kept here
    db.add("采矿申请登记", "old", 30, {}, {}, 114.3, 114.4, 25.6, 25.7);      // not a mining kind
    db.add("项目档案", "a-cancel", 1070, {}, {}, 114.3, 114.4, 25.6, 25.7);
    db.add("项目档案", "a-ok", 1040, {}, {}, 114.3, 114.4, 25.6, 25.7);
    db.add("项目档案", "a-two", 40, {}, {}, 114.3, 114.4, 25.6, 25.7);
    RegistrationSource src(Registration::Mining, db.conn);
    src.setFiltersHere(GetParam());
    auto reg = keysOf([&](const RowFn& fn) { src.readCandidates(Source::Registered, zone, fn); });
    reg.sort();
    EXPECT_EQ(reg, QStringList({"cancel", "covers", "edge", "inside"}));
    EXPECT_EQ(src.countCandidates(Source::Registered, zone), 4);
    EXPECT_EQ(keysOf([&](const RowFn& fn) { src.readCandidates(Source::Archive, zone, fn); }),
              QStringList({"a-ok"}));
    EXPECT_EQ(src.countCandidates(Source::Archive, zone), 1);
}

TEST_P(BothWays, KeysAreMatchedAsValuesInTheirOwnTableOnly) {
    MiningDb db;
    // The key holds quotes and SQL text, and it is returned only as the literal value stored.
    const QString quoted = QStringLiteral("K'1\" or 1=1 --");
    db.add("采矿申请登记", quoted, 1010, {}, {});
    db.add("采矿申请登记", "K2", 1010, {}, {});
    db.add("项目档案", "K2", 1010, {}, {});
    RegistrationSource src(Registration::Mining, db.conn);
    src.setFiltersHere(GetParam());
    EXPECT_EQ(keysOf([&](const RowFn& fn) { src.readKeys(Source::Registered, {quoted}, fn); }),
              QStringList({quoted}));
    // The quoted key exists only in the registered table, so the archive lookup returns only K2.
    EXPECT_EQ(keysOf([&](const RowFn& fn) {
                  src.readKeys(Source::Archive, {"K2", quoted}, fn);
              }),
              QStringList({"K2"}));
    // An empty key list returns no rows.
    EXPECT_TRUE(
        keysOf([&](const RowFn& fn) { src.readKeys(Source::Registered, {}, fn); }).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Registration, BothWays, ::testing::Values(false, true),
                         [](const auto& info) {
                             // The instances are named after the filtering path they test.
                             return info.param ? std::string("FilteredHere")
                                               : std::string("ByStatement");
                         });

// The word is chosen by the tens digit of the kind. 40 gives 换证 for mining but 保留 for exploration.
// 1050, the empty text and "7", which has no tens digit, all give 不详.
TEST(RegistrationTables, KindWordsByTheTensDigit) {
    struct Case {
        const char* kind;
        const char* mining;
        const char* exploration;
    } cases[] = {{"1010", "新立", "新立"}, {"20", "变更", "变更"},   {"1030", "延续", "延续"},
                 {"40", "换证", "保留"},   {"1070", "注销", "注销"}, {"1050", "不详", "不详"},
                 {"", "不详", "不详"},     {"7", "不详", "不详"}};
    for (const auto& c : cases) {
        EXPECT_EQ(kindWord(Registration::Mining, QString::fromUtf8(c.kind)),
                  QString::fromUtf8(c.mining))
            << c.kind;
        EXPECT_EQ(kindWord(Registration::Exploration, QString::fromUtf8(c.kind)),
                  QString::fromUtf8(c.exploration))
            << c.kind;
    }
}

TEST(RegistrationTables, ALinkIsUsableOnlyWhileAllowedAndOpen) {
    MiningDb db;
    auto& link = common::App().Ext_Link[0];
    // Ext_Link[0] is saved here and restored at the end of the test.
    const auto saved = link;
    link.Conn = db.conn;
    link.Allow = false;
    // When links are not allowed there is no source even with an open connection. Allowing them
    // gives a mining source, while exploration stays empty in this test.
    EXPECT_FALSE(RegistrationSource::fromLink(Registration::Mining));
    link.Allow = true;
    EXPECT_TRUE(RegistrationSource::fromLink(Registration::Mining));
    EXPECT_FALSE(RegistrationSource::fromLink(Registration::Exploration));
    link = saved;
}

} // namespace
