// Messages to the user from code that links no widgets. The UI layer
// installs a presenter that shows them as boxes; without one, each message
// gets its default answer. Tests install a MessageScript, which takes
// precedence over the presenter and records what was shown.
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace platform::core {

enum class Icon { None, Information, Question, Warning, Critical };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct Message {
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    QString title;
    QString text;
    Answer defaultAnswer = Answer::Ok;
};

// The answer a box gives to Enter: its first button.
Answer firstAnswer(Buttons b);

// What the UI layer implements to show a message and wait for the answer.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual Answer present(const Message& m) = 0;
};

// Installs the presenter (nullptr removes it); returns the previous one.
MessagePresenter* setMessagePresenter(MessagePresenter* p);

// Shows the message through the script, else the presenter, else answers
// with its default.
Answer notify(const Message& m);
Answer notify(const QString& text, Icon icon, const QString& title, Buttons buttons = Buttons::Ok);

// Test hook: while a script is installed, no box is shown; each message is
// recorded and answered by the handler. Scripts nest: the newest answers.
class MessageScript {
public:
    using Handler = std::function<Answer(const Message&)>;
    explicit MessageScript(Handler h = {});
    ~MessageScript();
    MessageScript(const MessageScript&) = delete;
    MessageScript& operator=(const MessageScript&) = delete;

    // The innermost script, or nullptr.
    static MessageScript* current();

    // Answers to give, in order; when they run out the handler (or the
    // box's default answer) decides.
    void queue(Answer a) { m_queue.push_back(a); }
    const std::vector<Message>& shown() const { return m_shown; }
    QString lastText() const { return m_shown.empty() ? QString() : m_shown.back().text; }
    void clear() { m_shown.clear(); }

    Answer answer(const Message& m);

private:
    Handler m_handler;
    std::vector<Answer> m_queue;
    std::vector<Message> m_shown;
    MessageScript* m_previous;
};

} // namespace platform::core
