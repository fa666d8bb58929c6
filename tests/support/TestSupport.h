// Helpers shared by the test programs.
#pragma once

#include <QString>

namespace testsupport {

// The program folder of the build (side files, executables).
QString programDir();

} // namespace testsupport
