/*
 * Reads ZEN_PROGRAM_DIR from the environment and falls back to the build-time value when it is
 * empty or unset.
 */
#include "tests/support/TestSupport.h"

#include <QtGlobal>

namespace testsupport {

QString programDir() {
    const QString env = qEnvironmentVariable("ZEN_PROGRAM_DIR");
    return env.isEmpty() ? QStringLiteral(ZEN_PROGRAM_DIR) : env;
}

} // namespace testsupport
