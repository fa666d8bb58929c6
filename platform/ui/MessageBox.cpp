/*
 * Routes every message box through one function: msgBox hands the Message to the current
 * MessageScript when there is one, returns the default answer when no widget application runs, and
 * otherwise shows a modal QMessageBox. The toQt and fromQt helpers map the suite's Icon, Buttons
 * and Answer values to Qt's and back. BoxPresenter sends messages from the widget-free libraries
 * down the same path once installMessagePresenter has been called.
 */
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace platform::ui {

namespace {
// Icon::None and any value not listed fall through to NoIcon.
QMessageBox::Icon toQt(Icon i) {
    switch (i) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(Buttons b) {
    switch (b) {
    case Buttons::Ok:
        return QMessageBox::Ok;
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case Buttons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    // Reached only for a Buttons value outside the cases, which then gets a single Ok button.
    return QMessageBox::Ok;
}

Answer fromQt(int b) {
    switch (b) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Abort:
        return Answer::Abort;
    case QMessageBox::Ignore:
        return Answer::Ignore;
    // Any other value exec returns, such as Cancel or an unmapped button, reads as Cancel.
    default:
        return Answer::Cancel;
    }
}

class BoxPresenter : public core::MessagePresenter {
public:
    // Parents the box to the window active at that moment.
    Answer present(const Message& m) override { return msgBox(m, QApplication::activeWindow()); }
};

} // namespace

void installMessagePresenter() {
    // A static object, so the pointer handed over stays valid and repeated calls set the same
    // presenter.
    static BoxPresenter presenter;
    core::setMessagePresenter(&presenter);
}

Answer msgBox(const Message& m, QWidget* parent) {
    if (auto* script = MessageScript::current())
        return script->answer(m);
    // A QCoreApplication alone cannot show widgets, so the message's default answer is returned
    // and nothing is shown.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return m.defaultAnswer;
    // Texts keep the old line ends (LF CR); a Qt box would show each as two.
    QString shown = m.text;
    // Example: "a\n\rb" becomes "a\nb"; the second replace then folds any CR LF pair the same way.
    shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(toQt(m.icon), m.title, shown, toQt(m.buttons), parent);
    return fromQt(box.exec());
}

Answer msgBox(const QString& text, Icon icon, const QString& title, Buttons buttons,
              QWidget* parent) {
    Message m{icon, buttons, title, text, core::firstAnswer(buttons)};
    return msgBox(m, parent);
}

void info(const QString& text, const QString& title, QWidget* parent) {
    msgBox(text, Icon::Information, title, Buttons::Ok, parent);
}

void warning(const QString& text, const QString& title, QWidget* parent) {
    msgBox(text, Icon::Warning, title, Buttons::Ok, parent);
}

void critical(const QString& text, const QString& title, QWidget* parent) {
    msgBox(text, Icon::Critical, title, Buttons::Ok, parent);
}

bool askYesNo(const QString& text, const QString& title, Icon icon, QWidget* parent) {
    return msgBox(text, icon, title, Buttons::YesNo, parent) == Answer::Yes;
}

} // namespace platform::ui
