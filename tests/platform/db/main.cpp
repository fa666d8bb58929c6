// The PostgreSQL fixture starts before any ODBC call: the driver manager
// reads ODBCSYSINI/ODBCINI once per process.
#include "common/AppState.h"
#include "tests/support/PgFixture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    common::registerSqlFunctions();
    if (qEnvironmentVariableIsEmpty("ZEN_TEST_NO_PG"))
        testsupport::PgFixture::shared();
    return RUN_ALL_TESTS();
}
