// Puts the application state back as it was when the scope ends, also when
// an assertion ends the test early.
#pragma once

#include "common/AppState.h"

namespace testsupport {

class ScopedAppState {
public:
    ScopedAppState() : m_saved(common::App()) {}
    ~ScopedAppState() { common::App() = m_saved; }
    ScopedAppState(const ScopedAppState&) = delete;
    ScopedAppState& operator=(const ScopedAppState&) = delete;

private:
    common::AppState m_saved;
};

} // namespace testsupport
