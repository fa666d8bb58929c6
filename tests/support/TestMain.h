// The one main of the test programs (library zen_testmain): an offscreen
// application set up as the programs set theirs up, a private configuration
// folder, and unexpected message boxes failing the test. A program adds its
// own start-up steps with a StartHook object at namespace scope.
#pragma once

#include <functional>
#include <optional>

namespace testsupport {

// Runs after the application exists, before the tests; a value ends the
// program with that exit code instead of running the tests.
class StartHook {
public:
    using Fn = std::function<std::optional<int>(int argc, char** argv)>;
    explicit StartHook(Fn fn);
};

} // namespace testsupport
