/*
 * Installs a catch-all message script for the whole test run: SetUp() creates it and TearDown()
 * destroys it.
 */
#include "tests/support/UnexpectedMessages.h"

namespace testsupport {

void UnexpectedMessageEnvironment::SetUp() {
    m_script =
        std::make_unique<platform::core::MessageScript>([](const platform::core::Message& m) {
            ADD_FAILURE() << "unexpected message box \"" << m.title.toStdString()
                          << "\": " << m.text.toStdString();
            // The box's default answer is returned, so the code under test carries on after the
            // failure.
            return m.defaultAnswer;
        });
}

void UnexpectedMessageEnvironment::TearDown() {
    m_script.reset();
}

} // namespace testsupport
