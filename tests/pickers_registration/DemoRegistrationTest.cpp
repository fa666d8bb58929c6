// The row source on the demo registration databases in PostgreSQL, through
// the ODBC data sources a registration link names.
#include "pickers/registration/RegistrationSource.h"
#include "tests/support/PgFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace pickers::registration;
using platform::db::Connection;
using platform::db::ConnectionPtr;
using testsupport::PgFixture;

class DemoRegistration : public ::testing::Test {
protected:
    void SetUp() override {
        auto& pg = PgFixture::shared();
        // When the shared PostgreSQL fixture is not running, ZEN_MISSING is called with the
        // fixture's error text.
        if (!pg.isRunning())
            ZEN_MISSING("ZEN_TEST_NO_PG", pg.error().toStdString());
    }
    // The flag chooses between the exploration and the mining registration connection text.
    static ConnectionPtr open(bool exploration) {
        auto c = Connection::create();
        c->open(PgFixture::shared().registrationConnectionText(exploration));
        return c;
    }
};

// 赣州市崇义—大余钨锡多金属矿整装勘查区 of the demo plan.
const Box kChongyi{114.2, 114.5, 25.55, 25.75};

// For both registrations and both sources, reading by statement and reading with the in-program
// filter must agree. Picker rows must match in order and must not be empty. Candidates in the box
// must match as sets, and the count must equal the number of candidates.
TEST_F(DemoRegistration, BothWaysListTheSameRowsInTheSameOrder) {
    for (const Registration which : {Registration::Mining, Registration::Exploration}) {
        RegistrationSource src(which, open(which == Registration::Exploration));
        for (const Source s : {Source::Registered, Source::Archive}) {
            QStringList byStatement, here, candidates, candidatesHere;
            src.setFiltersHere(false);
            src.readPickerRows(s, [&](const Row& r) { byStatement << r.text(Column::Key); });
            src.readCandidates(s, kChongyi,
                               [&](const Row& r) { candidates << r.text(Column::Key); });
            const long long count = src.countCandidates(s, kChongyi);
            src.setFiltersHere(true);
            src.readPickerRows(s, [&](const Row& r) { here << r.text(Column::Key); });
            src.readCandidates(s, kChongyi,
                               [&](const Row& r) { candidatesHere << r.text(Column::Key); });
            EXPECT_FALSE(byStatement.isEmpty());
            EXPECT_EQ(byStatement, here);
            // Candidate order is not compared, so both lists are sorted before they are checked.
            candidates.sort();
            candidatesHere.sort();
            EXPECT_EQ(candidates, candidatesHere);
            EXPECT_EQ(count, candidates.size());
            // The count is taken again with the in-program filter on and must equal the first
            // count.
            EXPECT_EQ(src.countCandidates(s, kChongyi), count);
        }
    }
}

TEST_F(DemoRegistration, MiningRowsCarryTheirColumnsAsText) {
    RegistrationSource src(Registration::Mining, open(false));
    bool seen = false;
    src.readPickerRows(Source::Registered, [&](const Row& r) {
        // Every row except the one with this licence returns early, and seen confirms that the row
        // was read.
        if (r.text(Column::Licence) != u"C3607002011041120110045")
            return;
        seen = true;
        EXPECT_EQ(r.text(Column::Name), QStringLiteral("崇义县长坑钨矿"));
        // The validity start reads back as yyyy/MM/dd text, here 2011/04/20.
        EXPECT_EQ(r.dateText(Column::ValidFrom), QStringLiteral("2011/04/20"));
        EXPECT_EQ(r.text(Column::Mineral), QStringLiteral("32014"));
        EXPECT_EQ(r.text(Column::ScaleUnit), QStringLiteral("万吨/年"));
        EXPECT_EQ(r.text(Column::GovCode), QStringLiteral("360700"));
        // The kind word is taken from the raw Kind text of the row, here 延续.
        EXPECT_EQ(kindWord(Registration::Mining, r.text(Column::Kind)), QStringLiteral("延续"));
        EXPECT_TRUE(r.text(Column::Coordinates).startsWith(QStringLiteral("1,4,1,114.")));
        EXPECT_FALSE(r.has(Column::WorkUnit));
    });
    EXPECT_TRUE(seen);
}

// The exploration authority, code 360000 and name 江西省国土资源厅, comes from 参数表.
TEST_F(DemoRegistration, ExplorationAuthorityComesFromTheParameterTable) {
    RegistrationSource src(Registration::Exploration, open(true));
    const Authority a = src.authority();
    EXPECT_EQ(a.code, QStringLiteral("360000"));
    EXPECT_EQ(a.name, QStringLiteral("江西省国土资源厅"));
    // An empty parameter table gives an empty authority.
    platform::db::Transaction tx(src.connection());
    src.connection().execute(QStringLiteral("delete from 参数表"));
    const Authority none = src.authority();
    EXPECT_TRUE(none.code.isEmpty() && none.name.isEmpty());
    tx.rollback();
    EXPECT_EQ(src.authority().code, QStringLiteral("360000"));
}

} // namespace
