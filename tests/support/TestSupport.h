// Helpers shared by the test programs.
#pragma once

#include <QString>
#include <QtGlobal>

namespace testsupport {

// The program folder of the build (side files, executables).
QString programDir();

} // namespace testsupport

// A reader or server a test compares against is missing. The test command
// installs all of them, so the test fails; a developer without one sets the
// named variable (ZEN_TEST_NO_TOOLS for openpyxl and LibreOffice,
// ZEN_TEST_NO_PG for PostgreSQL) to skip such tests instead.
#define ZEN_MISSING(optOutVariable, why)                                                           \
    do {                                                                                           \
        if (!qEnvironmentVariableIsEmpty(optOutVariable))                                          \
            GTEST_SKIP() << (why);                                                                 \
        FAIL() << (why) << " (set " << (optOutVariable) << "=1 to skip)";                          \
    } while (0)
