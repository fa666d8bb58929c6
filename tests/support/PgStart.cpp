// The PostgreSQL fixture starts before any ODBC call: the driver manager
// reads ODBCSYSINI/ODBCINI once per process.
#include "common/AppState.h"
#include "tests/support/PgFixture.h"
#include "tests/support/TestMain.h"

namespace {

const testsupport::StartHook startPg([](int, char**) -> std::optional<int> {
    common::registerSqlFunctions();
    if (qEnvironmentVariableIsEmpty("ZEN_TEST_NO_PG"))
        testsupport::PgFixture::shared();
    return std::nullopt;
});

} // namespace
