/*
 * Answers message boxes from a queue of announced expectations, first in, first out. The
 * MessageScript base is given check() as its callback, expect() appends to the queue, check()
 * takes from its front, and verify() reports whatever is left.
 */
#include "tests/support/BoxScript.h"

#include <gtest/gtest.h>

namespace testsupport {

using platform::core::Answer;
using platform::core::Message;

BoxScript::BoxScript() : MessageScript([this](const Message& m) { return check(m); }) {}

BoxScript::~BoxScript() = default;

void BoxScript::expect(const QString& textStart, std::optional<Answer> answer) {
    m_expected.push_back({textStart, answer});
}

void BoxScript::verify() {
    for (const auto& e : m_expected)
        ADD_FAILURE() << "expected message box not shown: " << e.textStart.toStdString();
    m_expected.clear();
}

Answer BoxScript::check(const Message& m) {
    // An unannounced box fails the test but still gets the box's own default answer, so the code
    // under test carries on.
    if (m_expected.empty()) {
        ADD_FAILURE() << "unexpected message box \"" << m.title.toStdString()
                      << "\": " << m.text.toStdString();
        return m.defaultAnswer;
    }
    // The expectation is copied out before pop_front destroys the deque element.
    const Expected e = m_expected.front();
    m_expected.pop_front();
    // A box with the wrong text still uses up the expectation and gets its answer.
    if (!m.text.startsWith(e.textStart))
        ADD_FAILURE() << "message box \"" << m.text.toStdString() << "\" where \""
                      << e.textStart.toStdString() << "…\" was expected";
    return e.answer.value_or(m.defaultAnswer);
}

} // namespace testsupport
