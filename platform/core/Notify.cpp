/*
 * Routes each message to the innermost installed MessageScript, else to the installed presenter,
 * else returns the message's default answer. Both are held in file-level pointers. Scripts form a
 * stack through m_previous, so they must be destroyed in the reverse order of their construction.
 */
#include "platform/core/Notify.h"

namespace platform::core {

namespace {
MessageScript* g_script = nullptr;
MessagePresenter* g_presenter = nullptr;
} // namespace

// Any button set not listed here, which means Ok and OkCancel, answers Ok.
Answer firstAnswer(Buttons b) {
    switch (b) {
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    case Buttons::RetryCancel:
        return Answer::Retry;
    case Buttons::AbortRetryIgnore:
        return Answer::Abort;
    default:
        return Answer::Ok;
    }
}

MessagePresenter* setMessagePresenter(MessagePresenter* p) {
    MessagePresenter* previous = g_presenter;
    g_presenter = p;
    return previous;
}

Answer notify(const Message& m) {
    if (g_script)
        return g_script->answer(m);
    if (g_presenter)
        return g_presenter->present(m);
    return m.defaultAnswer;
}

Answer notify(const QString& text, Icon icon, const QString& title, Buttons buttons) {
    return notify(Message{icon, buttons, title, text, firstAnswer(buttons)});
}

// The script installed before this one is kept so that the destructor can put it back as current.
MessageScript::MessageScript(Handler h) : m_handler(std::move(h)), m_previous(g_script) {
    g_script = this;
}

MessageScript::~MessageScript() {
    g_script = m_previous;
}

MessageScript* MessageScript::current() {
    return g_script;
}

// Every message is recorded first. Queued answers are used oldest first, then the handler, then
// the box's default answer.
Answer MessageScript::answer(const Message& m) {
    m_shown.push_back(m);
    if (!m_queue.empty()) {
        Answer a = m_queue.front();
        m_queue.erase(m_queue.begin());
        return a;
    }
    if (m_handler)
        return m_handler(m);
    return m.defaultAnswer;
}

} // namespace platform::core
