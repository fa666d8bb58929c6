/*
 * Provides the shared main of the test programs and a registry of start-up hooks. Each StartHook
 * built at namespace scope appends its function to the registry, and main runs the functions in
 * order after setting up the application and googletest, before any test.
 */
#include "tests/support/TestMain.h"

#include "platform/ui/Application.h"
#include "tests/support/UnexpectedMessages.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace testsupport {

namespace {
std::vector<StartHook::Fn>& hooks() {
    // A function-local static exists before any namespace-scope StartHook adds to it, whatever
    // order the files are initialised in.
    static std::vector<StartHook::Fn> list;
    return list;
}
} // namespace

StartHook::StartHook(Fn fn) {
    hooks().push_back(std::move(fn));
}

} // namespace testsupport

int main(int argc, char** argv) {
    // A platform already set in the environment is left as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Key files and settings go to a private configuration folder.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    platform::ui::useChineseSystemLocale();
    QApplication app(argc, argv);
    platform::ui::setupApplication(0);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new testsupport::UnexpectedMessageEnvironment);
    // The first hook that returns a value ends main with that code, and the later hooks do not
    // run.
    for (const auto& hook : testsupport::hooks())
        if (const auto code = hook(argc, argv))
            return *code;
    return RUN_ALL_TESTS();
}
