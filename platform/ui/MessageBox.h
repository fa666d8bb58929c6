// Every message box of the suite goes through here, so that tests can script
// the answers and read what was shown.
#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace platform::ui {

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

// Shows a modal box (or hands it to the installed script) and returns the answer.
Answer msgBox(const Message& m, QWidget* parent = nullptr);

// Short forms used throughout the programs.
Answer msgBox(const QString& text, Icon icon, const QString& title, Buttons buttons = Buttons::Ok,
              QWidget* parent = nullptr);
void info(const QString& text, const QString& title = QStringLiteral("提示"),
          QWidget* parent = nullptr);
void warning(const QString& text, const QString& title = QStringLiteral("警告"),
             QWidget* parent = nullptr);
void critical(const QString& text, const QString& title = QStringLiteral("错误"),
              QWidget* parent = nullptr);
bool askYesNo(const QString& text, const QString& title = QStringLiteral("提示"),
              Icon icon = Icon::Question, QWidget* parent = nullptr);

// Test hook: while a script is installed, no box is shown; each message is
// recorded and answered by the handler.
class MessageScript {
public:
    using Handler = std::function<Answer(const Message&)>;
    explicit MessageScript(Handler h = {});
    ~MessageScript();
    MessageScript(const MessageScript&) = delete;
    MessageScript& operator=(const MessageScript&) = delete;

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

} // namespace platform::ui
