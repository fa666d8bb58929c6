// The copy of existing mining rights into the plan: what the list offers and
// marks, the filter and the ticks, the questions, and what the copy writes
// (new keys and sequence numbers, "已设采矿权保留", mineral rows with key
// fields only), all or nothing.
#include "records/mining/CopySettedLogic.h"

#include "MiningFixture.h"

#include "common/Runtime.h"

using namespace records::mining;
using namespace mining_test;
using platform::ui::Answer;

namespace {

struct CopyTest : MiningDb {
    void SetUp() override {
        MiningDb::SetUp();
        // Two rights of the zoning (the first with three minerals, one of
        // them without a number), one of another zoning, one planned right.
        exec("insert into DB_SETTED_MINING (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,QT_MAIN_MINE,"
             "NA_MINE_TYPE,NA_RESOURCE_RESERVES1,NA_RESERVES_UNIT1,NA_MINE_NAME,ID_LICENCEID,"
             "DT_USEFULLIFE_START,NA_APPLY_PERSON,NA_MAP_NO,QT_DIGINGS_AREA,NA_AREA_COORDINATE,"
             "QT_LONGEAST_START,NA_GOV_CODE,NA_APPENDIX) values "
             "('S1',?,1,1,32014,'主要矿产',4860,'吨(WO3)','长坑钨矿','C3607002011041120110045',"
             "'2011-04-20','宏鑫矿业','G50E009005',1.9142,?,116.1,'360700','备注'),"
             "('S1',?,1,2,32015,'共生矿产',1320,'吨',null,null,null,null,null,null,null,null,"
             "null,null),"
             "('S1',?,1,null,32017,'伴生矿产',410,'吨',null,null,null,null,null,null,null,null,"
             "null,null),"
             "('S2',?,2,1,31100,'主要矿产',0,null,'铁山铁矿','3607002011041',null,'铁山公司',"
             "'G50E009006',2,null,null,null,null),"
             "('S3',?,3,1,32014,'主要矿产',0,null,'他区钨矿',null,null,null,null,null,null,null,"
             "null,null)",
             {kZoning, kRing, kZoning, kZoning, kZoning, kOther});
        exec("insert into DB_PLAN_MINING (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,NA_MINE_NAME) "
             "values ('P1',?,5,1,'铁山铁矿'),('P2',?,9,1,'大长坑钨矿')",
             {kZoning, kOther});
    }
    void exec(const char* sql, const QVariantList& p) { conn().execute(QString::fromUtf8(sql), p); }
};

} // namespace

TEST_F(CopyTest, ListsOnlyTheZoningsRightsAndMarksThoseReadIn) {
    ID_SELECT_CK_SETTEDLogic d(conn(), kZoning);
    d.Form_Load();
    ASSERT_EQ(d.entries().size(), 2u);
    EXPECT_EQ(d.rowCells(0),
              (QStringList{"1", "", "否", "G50E009005", "C3607002011041120110045", "长坑钨矿",
                           "钨矿", "1.9142", "宏鑫矿业", "", "", "2011/04/20", "", "S1"}));
    // Named as a planned right of this zoning; "大长坑钨矿" elsewhere does not count.
    EXPECT_EQ(d.entries()[1].readIn, QStringLiteral("已读入"));
    EXPECT_EQ(d.entries()[0].readIn, QStringLiteral("否"));
}

TEST_F(CopyTest, FilterWordsTextsPinyinAndTicks) {
    ID_SELECT_CK_SETTEDLogic d(conn(), kZoning);
    d.Form_Load();
    d.MEDFLEX_Click(1, 1, 1);
    struct Case {
        const char* filter;
        int shown;
    } cases[] = {{"", 2},   {"钨 矿", 1},  {"tstk", 1},   {"ky", 1}, {"√", 1},
                 {"否", 1}, {"已读入", 1}, {"钨  铁", 0}, {"矿", 2}, {"G50E00900", 2}};
    for (const auto& c : cases) {
        d.Text1_Change(QString::fromUtf8(c.filter));
        EXPECT_EQ(static_cast<int>(d.shown().size()), c.shown) << c.filter;
    }
    // Ticks survive the filter, and a drag toggles each row by itself.
    d.Text1_Change(QStringLiteral("钨"));
    EXPECT_EQ(d.tickedCount(), 1);
    d.Text1_Change(QString());
    d.MEDFLEX_Click(1, 1, 0);
    EXPECT_EQ(d.entries()[0].tick, QStringLiteral("√"));
    EXPECT_EQ(d.entries()[1].tick, QString());
    d.MEDFLEX_Click(2, 0, 1); // not the "选择" column
    EXPECT_EQ(d.tickedCount(), 1);
}

TEST_F(CopyTest, CopiesTheTickedRightsWithNewKeysAndTheirMinerals) {
    ID_SELECT_CK_SETTEDLogic d(conn(), kZoning);
    d.Form_Load();
    common::App().Dlg_Return = 0;
    script.expect(QStringLiteral("至少选择一个读入的项目..."));
    EXPECT_FALSE(d.confirm());
    EXPECT_EQ(script.lastText(), QStringLiteral("至少选择一个读入的项目..."));
    d.MEDFLEX_Click(1, 0, 1);
    script.queue(Answer::No);
    EXPECT_FALSE(d.confirm());
    EXPECT_EQ(script.lastText(), QStringLiteral("选择读入的项目中，拟设矿权中已经存在，继续吗？"));
    EXPECT_EQ(count(QStringLiteral("DB_PLAN_MINING")), 2);
    script.queue(Answer::Yes);
    ASSERT_TRUE(d.confirm());
    EXPECT_EQ(common::App().Dlg_Return, 1);
    ASSERT_EQ(d.created().size(), 2u);
    const auto [k1, s1] = d.created()[0];
    const auto [k2, s2] = d.created()[1];
    EXPECT_EQ(s1, 10); // above the whole table's largest
    EXPECT_EQ(s2, 11);
    EXPECT_EQ(d.created().back().second, 11);
    EXPECT_NE(k1, QStringLiteral("S1"));
    const QString fields = QStringLiteral(
        "FAQ_UID,QT_SEQUENCE,ID_MINE_NO,QT_MAIN_MINE,NA_MINE_TYPE,NA_RESOURCE_RESERVES1,"
        "NA_RESERVES_UNIT1,NA_MINE_NAME,NA_SETTING_TYPE,NA_MAP_NO,QT_DIGINGS_AREA,"
        "NA_AREA_COORDINATE,QT_LONGEAST_START,NA_CONTROL_MINE,NA_APPENDIX");
    EXPECT_EQ(row(QStringLiteral("DB_PLAN_MINING"), fields,
                  QStringLiteral("ITEM_UID=? and ID_MINE_NO=1"), {k1}),
              kZoning +
                  QStringLiteral("|10|1|32014|主要矿产|4860|吨(WO3)|长坑钨矿|已设采矿权保留|"
                                 "G50E009005|1.9142|") +
                  kRing + QStringLiteral("|116.1||"));
    // The mineral rows: key fields and minerals only; the unnumbered one stays in the right.
    EXPECT_EQ(count(QStringLiteral("DB_PLAN_MINING"), QStringLiteral("ITEM_UID=?"), {k1}), 3);
    EXPECT_EQ(row(QStringLiteral("DB_PLAN_MINING"), fields,
                  QStringLiteral("ITEM_UID=? and ID_MINE_NO=3"), {k1}),
              kZoning + QStringLiteral("|10|3|32017|伴生矿产|410|吨||||||||"));
    EXPECT_EQ(row(QStringLiteral("DB_PLAN_MINING"), QStringLiteral("NA_MINE_NAME,NA_SETTING_TYPE"),
                  QStringLiteral("ITEM_UID=?"), {k2}),
              QStringLiteral("铁山铁矿|已设采矿权保留"));
    EXPECT_EQ(count(QStringLiteral("DB_PLAN_MINING")), 2 + 3 + 1);
}

TEST_F(CopyTest, AFailedCopyCopiesNothing) {
    // The second right's row is refused by the database.
    exec("create trigger refuse before insert on DB_PLAN_MINING when new.NA_MINE_NAME='铁山铁矿' "
         "begin select raise(abort, 'refused'); end",
         {});
    ID_SELECT_CK_SETTEDLogic d(conn(), kZoning);
    d.Form_Load();
    d.MEDFLEX_Click(1, 0, 0);
    d.MEDFLEX_Click(1, 1, 1);
    common::App().Dlg_Return = 0;
    script.queue(Answer::Yes);
    script.expect(QStringLiteral("读入失败"));
    EXPECT_FALSE(d.confirm());
    EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("读入失败")));
    EXPECT_EQ(count(QStringLiteral("DB_PLAN_MINING")), 2);
    EXPECT_EQ(common::App().Dlg_Return, 0);
}

// A planned right whose name is the existing right's name or ends with it
// marks the existing one read in, so that copying it again is asked about.
TEST_F(CopyTest, ReadInWhenAPlannedNameEndsWithTheName) {
    exec("insert into DB_PLAN_MINING (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,NA_MINE_NAME) "
         "values ('P3',?,6,1,'大金矿'),('P4',?,7,1,'铜矿区'),('P5',?,8,1,'Lead矿')",
         {kZoning, kZoning, kZoning});
    const struct {
        const char* name;
        const char* mark;
    } cases[] = {{"金矿", "已读入"},  {"大金矿", "已读入"}, {"小大金矿", "否"},
                 {"铜矿", "否"},      {"矿", "已读入"},     {"lead矿", "否"},
                 {"Lead矿", "已读入"}};
    int seq = 10;
    for (const auto& c : cases) {
        const QString key = QStringLiteral("N%1").arg(seq);
        exec("insert into DB_SETTED_MINING (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,NA_MINE_NAME) "
             "values (?,?,?,1,?)",
             {key, kZoning, seq++, QString::fromUtf8(c.name)});
    }
    ID_SELECT_CK_SETTEDLogic d(conn(), kZoning);
    d.Form_Load();
    ASSERT_EQ(d.entries().size(), 2u + std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(d.entries()[2 + i].readIn, QString::fromUtf8(cases[i].mark)) << cases[i].name;

    // Ticking 金矿 now asks the read-in question.
    d.MEDFLEX_Click(1, 2, 2);
    script.queue(Answer::No);
    EXPECT_FALSE(d.confirm());
    EXPECT_EQ(script.lastText(), QStringLiteral("选择读入的项目中，拟设矿权中已经存在，继续吗？"));
}

// The dates of the list read as the runtime writes them, and the pinyin
// keys are there once a filter runs.
TEST_F(CopyTest, ListDatesAndPinyinFilterAfterAQuickOpening) {
    const struct {
        const char* stored;
        const char* shown;
    } dates[] = {{"2011-04-20", "2011/04/20"},
                 {"1999-12-31 23:59:59", "1999/12/31"},
                 {"2024-02-29", "2024/02/29"}};
    int seq = 20;
    for (const auto& c : dates)
        exec("insert into DB_SETTED_MINING (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,NA_MINE_NAME,"
             "DT_USEFULLIFE_END) values (?,?,?,1,'日期矿',?)",
             {QStringLiteral("D%1").arg(seq), kZoning, seq, QString::fromUtf8(c.stored)}),
            ++seq;
    ID_SELECT_CK_SETTEDLogic d(conn(), kZoning);
    d.Form_Load();
    ASSERT_EQ(d.entries().size(), 2u + std::size(dates));
    for (size_t i = 0; i < std::size(dates); ++i) {
        EXPECT_EQ(d.entries()[2 + i].validTo, QString::fromUtf8(dates[i].shown));
        EXPECT_EQ(d.entries()[2 + i].validTo,
                  common::Format(common::CDate(QStringView(QString::fromUtf8(dates[i].stored))).value(),
                                 QStringLiteral("YYYY/MM/DD")));
    }
    d.Text1_Change(QStringLiteral("TSTK"));
    ASSERT_EQ(d.shown().size(), 1u);
    EXPECT_EQ(d.entries()[size_t(d.shown()[0])].name, QStringLiteral("铁山铁矿"));
}
