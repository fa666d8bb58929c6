/*
 * Supports the area tests with a plan database per test and a one-time dictionary load.
 * loadDictionaries points the program folder at the tests' copy and loads the dictionaries,
 * guarded by a static flag so that later fixtures reuse them. PlanDb's constructor calls it before
 * making its plan the main database, and count and value run scalar SQL on that connection.
 */
#include "PlanFixture.h"

#include "common/AppState.h"
#include "common/Dict.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace areas_test {

void loadDictionaries() {
    static bool done = false;
    if (done)
        return;
    // The flag is set before the load, so a failed load is reported once and is not retried by
    // later fixtures.
    done = true;
    common::App().Program_Dir = testsupport::programDir();
    EXPECT_TRUE(common::Load_Dict());
}

PlanDb::PlanDb() {
    loadDictionaries();
    EXPECT_TRUE(m_plan.ok());
    m_plan.makeMain();
    auto& app = common::App();
    // This flag is set on the shared App state and stays set for all later tests of the run.
    app.Show_PointNo = true;
}

PlanDb::~PlanDb() = default;

int PlanDb::count(const QString& table, const QString& where, const QVariantList& params) {
    // where is pasted in verbatim, and its ? placeholders are bound from params. For example,
    // count("T", "FAQ_UID=?", {k}) runs select count(*) from T where FAQ_UID=?.
    const QString sql = QStringLiteral("select count(*) from ") + table +
                        (where.isEmpty() ? QString() : QStringLiteral(" where ") + where);
    return conn().scalar(sql, params).toInt();
}

QVariant PlanDb::value(const QString& sql, const QVariantList& params) {
    return conn().scalar(sql, params);
}

} // namespace areas_test
