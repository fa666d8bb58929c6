// The import of registered rights into the plan: the value mappings, the
// rows it stores from the demo registration databases, the refusal of a
// licence already present, one transaction for the whole import.
#include "pickers/registration/RegisteredImport.h"
#include "tests/support/PgFixture.h"
#include "tests/support/RightsFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace pickers::registration;
using platform::db::Connection;
using platform::db::ConnectionPtr;
using testsupport::PgFixture;

// Codes 1 to 4 map to phases, and blanks around a code are ignored (" 4 " gives 预查). The codes 5
// and 0, the empty text and a phase word all give no value.
TEST(ImportValues, PhaseOfTheRegisteredTable) {
    const struct {
        const char* code;
        const char* phase; // nullptr: Null
    } cases[] = {{"1", "普查"},  {"2", "详查"},   {"3", "勘探（勘查区）"},
                 {"4", "预查"},  {" 4 ", "预查"}, {"5", nullptr},
                 {"0", nullptr}, {"", nullptr},   {"普查", nullptr}};
    for (const auto& c : cases) {
        const auto got = registeredPhase(QString::fromUtf8(c.code));
        if (c.phase)
            EXPECT_EQ(got, std::optional<QString>(QString::fromUtf8(c.phase))) << c.code;
        else
            EXPECT_FALSE(got) << c.code;
    }
}

// The value is the number at the start after blanks: "12.5万吨/年" gives 12.5, " 8 年" gives 8 and
// "-3" keeps its sign. Text that does not start with a number, such as "约5万吨", gives 0, and so
// does the empty text.
TEST(ImportValues, LeadingNumberOfTheArchiveScaleAndServiceLife) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"12.5万吨/年", 12.5}, {"30", 30}, {" 8 年", 8}, {"", 0},
                 {"约5万吨", 0},        {"-3", -3}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

// The message holds the name, the licence in 【】 and 采矿权 or 探矿权 according to the registration.
TEST(ImportValues, MessageOfALicenceAlreadyPresent) {
    EXPECT_EQ(alreadyPresentMessage(Registration::Mining, QStringLiteral("崇义县长坑钨矿"),
                                    QStringLiteral("C1")),
              QStringLiteral("崇义县长坑钨矿,许可证号【C1】在已设采矿权项目中已存在，未导入..."));
    EXPECT_EQ(alreadyPresentMessage(Registration::Exploration, QStringLiteral("某详查"),
                                    QStringLiteral("T1")),
              QStringLiteral("某详查,许可证号【T1】在已设探矿权项目中已存在，未导入..."));
}

class Import : public testsupport::RightsDb {
protected:
    void SetUp() override {
        RightsDb::SetUp();
        auto& pg = PgFixture::shared();
        if (!pg.isRunning())
            ZEN_MISSING("ZEN_TEST_NO_PG", pg.error().toStdString());
        // ck receives the mining connection and tk the exploration one.
        for (bool exploration : {false, true}) {
            auto c = Connection::create();
            c->open(pg.registrationConnectionText(exploration));
            (exploration ? tk : ck) = c;
        }
    }
    // The key of the row of that name in a table of a registration database.
    static QString keyOf(const RegistrationSource& src, Source s, const QString& name) {
        // When several rows share a name, the last one read wins. When none matches, the key stays
        // empty.
        QString key;
        src.readPickerRows(s, [&](const Row& r) {
            if (r.text(Column::Name) == name)
                key = r.text(Column::Key);
        });
        return key;
    }
    PickedRow pick(const RegistrationSource& src, Source s, const char* name) {
        // An empty key is reported as a failure but is still returned in the row.
        const QString key = keyOf(src, s, QString::fromUtf8(name));
        EXPECT_FALSE(key.isEmpty()) << name;
        return {s, key};
    }
    ConnectionPtr ck, tk;
};

class CountingProgress : public ImportProgress {
public:
    // With the default of -1, step never returns false here, because the recorded steps start at
    // 1.
    explicit CountingProgress(int stopAt = -1) : m_stopAt(stopAt) {}
    void begin(int n) override { total = n; }
    bool step(int done) override {
        steps << done;
        // Returning false when done equals m_stopAt is what cancels the import.
        return done != m_stopAt;
    }
    int total = -1;
    QList<int> steps;

private:
    int m_stopAt;
};

TEST_F(Import, MiningRightsTakeTheMappedValuesAndFollowingSequenceNumbers) {
    RegistrationSource src(Registration::Mining, ck);
    // A row at sequence 10 in another zoning makes the imported rows take 11, 12 and 13. Numbering
    // therefore follows the whole table, not just the target zoning.
    conn().execute(QStringLiteral("insert into DB_SETTED_MINING (ITEM_UID,FAQ_UID,QT_SEQUENCE,"
                                  "ID_MINE_NO) values ('X',?,10,1)"),
                   {testsupport::kOther});
    const QList<PickedRow> picked = {
        pick(src, Source::Registered, "大余县漂塘钨矿"),
        pick(src, Source::Registered, "崇义县金坑铜矿"), // no validity dates
        pick(src, Source::Archive, "崇义县长坑口砖瓦用黏土矿"),
    };
    CountingProgress progress;
    // Mining passes an empty authority. The progress object is told the total, 3, and then steps
    // 1, 2 and 3.
    const ImportResult r = importRights(src, conn(), testsupport::kZoning, picked, {}, &progress);
    EXPECT_EQ(r.imported(), 3);
    EXPECT_TRUE(r.refused.isEmpty());
    EXPECT_EQ(progress.total, 3);
    EXPECT_EQ(progress.steps, QList<int>({1, 2, 3}));
    const QString cols = QStringLiteral(
        "QT_SEQUENCE,ID_MINE_NO,QT_MAIN_MINE,NA_MINE_TYPE,QT_DIGINGS_AREA,QT_DESIGN_SCOPE,"
        "NA_SCOPE_UNIT,ID_LICENCEID,DT_USEFULLIFE_START,DT_USEFULLIFE_END,NA_APPLY_PERSON,"
        "NA_GOV_CODE,NA_GOV_NAME,QT_SERVICE_YEAR,QT_LONGEAST_START,QT_LONGEAST_END,"
        "QT_LATNORTH_START,QT_LATNORTH_END");
    // In the expected strings the selected columns are joined by | and a NULL shows as <null>.
    const auto row = [&](const char* name) {
        return rowText(QStringLiteral("select %1 from DB_SETTED_MINING where FAQ_UID=? and "
                                      "NA_MINE_NAME=?")
                           .arg(cols),
                       {testsupport::kZoning, QString::fromUtf8(name)})
            .toStdString();
    };
    EXPECT_EQ(row("大余县漂塘钨矿"),
              std::string("11|1|32014|主要矿产|12.7428|45|万吨/年|C3600002010071120071236|"
                          "2020-07-01|2030-07-01|江西漂塘钨业有限公司|360000|江西省国土资源厅|18|"
                          "114.215|114.256|25.59|25.618"));
    // A registered row without validity dates stores NULL for both dates.
    EXPECT_EQ(row("崇义县金坑铜矿"),
              std::string("12|1|32013|主要矿产|6.6521|3.5|万吨/年|C3607002021091120152201|"
                          "<null>|<null>|崇义县金坑矿业有限公司|360700|赣州市国土资源局|9|"
                          "114.33|114.35|25.73|25.76"));
    // From the archive: no mineral type, scale and service life by their
    // leading numbers.
    EXPECT_EQ(row("崇义县长坑口砖瓦用黏土矿"),
              std::string("13|1|83120|<null>|1.1098|12.5|万块/年|C3607252005031120001122|"
                          "2005-03-11|2010-03-11|崇义县长坑口建材厂|360725|崇义县国土资源局|5|"
                          "114.31|114.32|25.62|25.63"));
    // Every imported row gets mine number 1.
    EXPECT_EQ(count(QStringLiteral("DB_SETTED_MINING"), QStringLiteral("ID_MINE_NO>1")), 0);
    EXPECT_TRUE(value(QStringLiteral("select NA_AREA_COORDINATE from DB_SETTED_MINING where "
                                     "NA_MINE_NAME='大余县漂塘钨矿'"))
                    .toString()
                    .startsWith(QStringLiteral("1,4,1,114.1254,25.3705,")));
}

// The archived clay mine shares its key with the registered 长坑钨矿. Importing the archived pick must
// store the archive row's name, so the key is looked up only in the picked source's table.
TEST_F(Import, AnArchivedRowBringsItselfNotTheRegisteredRowOfTheSameKey) {
    RegistrationSource src(Registration::Mining, ck);
    const PickedRow archived = pick(src, Source::Archive, "崇义县长坑口砖瓦用黏土矿");
    ASSERT_EQ(archived.key, keyOf(src, Source::Registered, QStringLiteral("崇义县长坑钨矿")));
    const ImportResult r = importRights(src, conn(), testsupport::kZoning, {archived});
    EXPECT_EQ(r.imported(), 1);
    EXPECT_EQ(rowsText(QStringLiteral("select NA_MINE_NAME from DB_SETTED_MINING")).toStdString(),
              "崇义县长坑口砖瓦用黏土矿");
}

// Two cases are refused here. The licence of 长坑 already stands in another zoning with blanks
// around it, so the check ignores both the zoning and the blanks. 西华山 is also picked from both
// sources with one licence.
TEST_F(Import, ALicenceAlreadyPresentOrTwicePickedIsImportedOnce) {
    RegistrationSource src(Registration::Mining, ck);
    // 长坑 stands in another zoning, with blanks around its licence.
    conn().execute(QStringLiteral("insert into DB_SETTED_MINING (ITEM_UID,FAQ_UID,QT_SEQUENCE,"
                                  "ID_MINE_NO,ID_LICENCEID) values ('X',?,1,1,?)"),
                   {testsupport::kOther, QStringLiteral(" C3607002011041120110045 ")});
    const QList<PickedRow> picked = {
        pick(src, Source::Archive, "大余县西华山钨矿"), // the 2009 registration
        pick(src, Source::Registered, "大余县西华山钨矿"),
        pick(src, Source::Registered, "崇义县长坑钨矿"),
    };
    // Registered rows first, each pass in the database's order.
    const ImportResult r = importRights(src, conn(), testsupport::kZoning, picked);
    // The refusals come in pass order: 长坑 from the registered pass, then the archive's 西华山.
    EXPECT_EQ(r.imported(), 1);
    EXPECT_EQ(
        r.refused,
        QStringList({QStringLiteral("崇义县长坑钨矿,许可证号【C3607002011041120110045】在已设"
                                    "采矿权项目中已存在，未导入..."),
                     QStringLiteral("大余县西华山钨矿,许可证号【C3600002009061120023451】在已设"
                                    "采矿权项目中已存在，未导入...")}));
    // The registered pass goes first: the current registration is the one kept.
    EXPECT_EQ(rowText(QStringLiteral("select DT_USEFULLIFE_START from DB_SETTED_MINING where "
                                     "FAQ_UID=?"),
                      {testsupport::kZoning}),
              QStringLiteral("2019-06-11"));

    // Again: every right is present now, nothing is imported.
    const ImportResult again = importRights(src, conn(), testsupport::kZoning, picked);
    EXPECT_EQ(again.imported(), 0);
    EXPECT_EQ(again.refused.size(), 3);
    EXPECT_EQ(count(QStringLiteral("DB_SETTED_MINING")), 2);
}

// Registered phase codes are mapped, while the archive phase is kept as written. Ordered by
// sequence, the registered rows come first in the database's order, which is not the pick order,
// and the archive row comes last.
TEST_F(Import, ExplorationRightsTakeTheParameterAuthorityAndThePhaseMapping) {
    RegistrationSource src(Registration::Exploration, tk);
    const Authority authority = src.authority();
    const QList<PickedRow> picked = {
        pick(src, Source::Registered, "江西省崇义县聂都锡矿预查"),       // 4 → 预查
        pick(src, Source::Registered, "江西省崇义县文英萤石矿普查"),     // 5 → Null
        pick(src, Source::Registered, "江西省崇义县淘锡坑钨矿深部勘探"), // 3
        pick(src, Source::Archive, "江西省大余县下垄钨矿详查"),          // kept as written
    };
    // All four rows take the authority read from 参数表, whatever their own issuing office.
    const ImportResult r = importRights(src, conn(), testsupport::kZoning, picked, authority);
    EXPECT_EQ(r.imported(), 4);
    EXPECT_EQ(
        rowsText(
            QStringLiteral("select NA_ITEM_NAME,NA_PERAMBULATE_PHASE,NA_GOV_CODE,NA_GOV_NAME,"
                           "QT_PERAMBULATE_MINE,DT_USEFULLIFE_START from DB_SETTED_PERAMBULATE "
                           "order by QT_SEQUENCE"))
            .toStdString(),
        std::string("江西省崇义县淘锡坑钨矿深部勘探|勘探（勘查区）|360000|江西省国土资源厅|"
                    "32014|2021-11-15;"
                    "江西省崇义县聂都锡矿预查|预查|360000|江西省国土资源厅|32015|2019-07-01;"
                    "江西省崇义县文英萤石矿普查||360000|江西省国土资源厅|63001|;"
                    "江西省大余县下垄钨矿详查|详查|360000|江西省国土资源厅|32014|2012-06-01"));
    // The coordinate text of the exploration row is stored as the expected string shows.
    EXPECT_EQ(value(QStringLiteral("select NA_AREA_COORDINATE from DB_SETTED_PERAMBULATE where "
                                   "NA_ITEM_NAME='江西省崇义县聂都锡矿预查'"))
                  .toString()
                  .toStdString(),
              std::string("1,4,114.2624,25.3600,114.2924,25.3600,114.2924,25.3336,114.2624,"
                          "25.3336,0,0,0,"));
}

TEST_F(Import, ACancelledImportLeavesNothing) {
    RegistrationSource src(Registration::Mining, ck);
    const QList<PickedRow> picked = {pick(src, Source::Registered, "大余县漂塘钨矿"),
                                     pick(src, Source::Registered, "崇义县金坑铜矿"),
                                     pick(src, Source::Registered, "于都县盘古山钨矿")};
    // step(2) returns false, so the import stops after its second row.
    CountingProgress progress(2);
    const ImportResult r = importRights(src, conn(), testsupport::kZoning, picked, {}, &progress);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.imported(), 0);
    // Cancelling stores nothing, not even the row already handled before the stop.
    EXPECT_EQ(count(QStringLiteral("DB_SETTED_MINING")), 0);
    // The next import starts from the table as it was.
    const ImportResult next = importRights(src, conn(), testsupport::kZoning, picked);
    EXPECT_EQ(next.imported(), 3);
    // The sequences start again at 1, so the cancelled run used up no numbers.
    EXPECT_EQ(rowsText(QStringLiteral("select QT_SEQUENCE from DB_SETTED_MINING order by 1")),
              QStringLiteral("1;2;3"));
}

TEST_F(Import, AFailureHalfWayLeavesNothing) {
    RegistrationSource src(Registration::Mining, ck);
    // A licence longer than the plan's field, seen only by this connection.
    platform::db::Transaction reg(*ck);
    // The column is widened to 60 so the registration database accepts the 31-character licence.
    ck->execute(QStringLiteral("alter table 采矿申请登记 alter column 许可证号 type varchar(60)"));
    ck->execute(QStringLiteral("insert into 采矿申请登记 (CK_GUID,许可证号,矿山名称,项目类型) "
                               "values ('LONG',?,'超长许可证号矿',1010)"),
                {QString(31, u'C')});
    const QList<PickedRow> picked = {pick(src, Source::Registered, "大余县漂塘钨矿"),
                                     {Source::Registered, QStringLiteral("LONG")}};
    // The failing row comes after a valid one, and the count of 0 shows that the valid row was not
    // kept either.
    EXPECT_THROW(importRights(src, conn(), testsupport::kZoning, picked), platform::db::DbError);
    EXPECT_EQ(count(QStringLiteral("DB_SETTED_MINING")), 0);
    // The rollback restores the registration table for the other tests.
    reg.rollback();
}

} // namespace
