// The demo exploration registration database in PostgreSQL against the
// window of existing exploration rights: every registered or archived right
// taken over with the picker is saved as it came, and every right imported
// in bulk can be edited and saved again.
#include "pickers/RegisteredPickerLogic.h"
#include "pickers/RegistrationLinks.h"
#include "records/exploration/SettedLogic.h"
#include "tests/support/PgFixture.h"
#include "tests/support/RightsFixture.h"

#include <gtest/gtest.h>

namespace {

using common::Registration;
using L = records::exploration::Frm_SETTED_PERAMBULATELogic;
using pickers::RegSource;

// Runs against the shared PostgreSQL server's demo registration database, linked as Ext_Link[1].
// If the server isn't running, ZEN_MISSING is raised with ZEN_TEST_NO_PG and the server's error
// text.
class DemoExplorationRights : public testsupport::RightsDb {
protected:
    void SetUp() override {
        auto& pg = testsupport::PgFixture::shared();
        if (!pg.isRunning())
            ZEN_MISSING("ZEN_TEST_NO_PG", pg.error().toStdString());
        ASSERT_NO_FATAL_FAILURE(RightsDb::SetUp());
        // The link gets a fresh connection and Allow before linkedRegistration is called, and the
        // call must then return an access for exploration.
        auto& link = common::App().Ext_Link[1];
        link.Conn = platform::db::Connection::create();
        link.Conn->open(pg.registrationConnectionText(true));
        link.Allow = true;
        access = pickers::linkedRegistration(Registration::Exploration);
        ASSERT_TRUE(access);
    }
    void TearDown() override {
        // The link's connection is dropped before RightsDb tears down, so no open link is left
        // behind.
        common::App().Ext_Link[1].Conn.reset();
        RightsDb::TearDown();
    }
    std::vector<common::Pick_Row_Rec> rows(RegSource source) {
        return pickers::loadRegisteredRows(*access, Registration::Exploration, source);
    }
    // Counts the exploration rights rows with this licence; 1 after a save means exactly one row
    // was written.
    int stored(const QString& licence) {
        return count(QStringLiteral("DB_SETTED_PERAMBULATE"), QStringLiteral("ID_LICENCEID=?"),
                     {licence});
    }

    std::shared_ptr<pickers::RegistrationAccess> access;
};

TEST_F(DemoExplorationRights, EveryRightTakenWithThePickerIsSaved) {
    int taken = 0;
    // Each registered and archived row goes through a fresh window: a new entry, the picked right
    // applied, then SAVE. At least 12 rows must pass in all.
    for (const RegSource source : {RegSource::Registered, RegSource::Archive})
        for (const auto& row : rows(source)) {
            const auto right = pickers::registeredRight(Registration::Exploration, row);
            ASSERT_TRUE(right);
            const QString licence = right->values.value(QStringLiteral("ID_LICENCEID"));
            SCOPED_TRACE(licence.toStdString());
            L w;
            w.Form_Load();
            w.selectEntry(w.newEntryPosition());
            w.applyRegistered(*right);
            w.Tool1_ButtonClick(QStringLiteral("SAVE"));
            EXPECT_FALSE(w.Rec_UID().isEmpty());
            EXPECT_EQ(stored(licence), 1);
            ++taken;
        }
    EXPECT_GE(taken, 12);
}

TEST_F(DemoExplorationRights, EveryImportedRightSavesAfterAnEdit) {
    std::vector<pickers::PickedKey> picked;
    for (const RegSource source : {RegSource::Registered, RegSource::Archive})
        for (const auto& row : rows(source))
            picked.push_back({source, row[0]});
    const pickers::ImportOutcome out =
        access->importRights(Registration::Exploration, picked, {}, nullptr);
    ASSERT_TRUE(out.notDone.isEmpty());
    ASSERT_GE(out.stored, 12);

    L w;
    w.Form_Load();
    // The window's new-entry position equals the number of rights stored, so entries 0 to n − 1
    // are exactly the imported rights.
    const int n = w.newEntryPosition();
    ASSERT_EQ(n, out.stored);
    for (int i = 0; i < n; ++i) {
        w.selectEntry(i);
        SCOPED_TRACE(w.p1DATA(L::Licence).toStdString());
        // The applicant gets a suffix, so reading NA_APPLY_PERSON back by Rec_UID shows that the
        // edit itself was saved.
        const QString applicant = w.p1DATA(L::Applicant) + QStringLiteral("（变更）");
        w.setP1DATA(L::Applicant, applicant);
        w.Tool1_ButtonClick(QStringLiteral("SAVE"));
        EXPECT_EQ(value(QStringLiteral("select NA_APPLY_PERSON from DB_SETTED_PERAMBULATE "
                                       "where ITEM_UID=?"),
                        {w.Rec_UID()})
                      .toString(),
                  applicant);
    }
}

} // namespace
