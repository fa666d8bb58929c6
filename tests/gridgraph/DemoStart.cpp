// `--demo` shows the grid demonstration window instead of running the tests.
#include "DemoWindow.h"
#include "tests/support/TestMain.h"

#include <QApplication>

#include <cstring>

namespace {

const testsupport::StartHook demo([](int argc, char** argv) -> std::optional<int> {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--demo") == 0) {
            gridtest::runDemo();
            return QApplication::exec();
        }
    return std::nullopt;
});

} // namespace
