// The message boxes a test expects, announced before the step that shows
// them. Each announced box is answered (with the given answer, else its
// default) and recorded; a box nobody announced fails the test with its
// text, and so does an announced box that never came (verify()).
// An answer put in the queue (queue()) also announces the next box: the
// test reads it back from lastText().
#pragma once

#include "platform/core/Notify.h"

#include <QString>

#include <deque>
#include <optional>

namespace testsupport {

class BoxScript : public platform::core::MessageScript {
public:
    BoxScript();
    ~BoxScript();

    // The next box's text starts with `textStart` ("" takes any text).
    void expect(const QString& textStart,
                std::optional<platform::core::Answer> answer = std::nullopt);
    // Fails for each announced box that was not shown, and forgets them.
    void verify();

private:
    platform::core::Answer check(const platform::core::Message& m);

    struct Expected {
        QString textStart;
        std::optional<platform::core::Answer> answer;
    };
    std::deque<Expected> m_expected;
};

} // namespace testsupport
