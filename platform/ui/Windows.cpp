/*
 * Shared window helpers. centreOnScreen places a window by its frame size within its screen's
 * available area. useWindowKeys attaches a WindowKeys event filter to the window itself, which
 * turns Enter and Esc presses that reach the window unused into a field move, a button click or a
 * close.
 */
#include "platform/ui/Windows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>

namespace platform::ui {

void centreOnScreen(QWidget* w, int verticalDivisor) {
    // Falls back to the primary screen when the window has none yet; with neither, the window
    // stays where it is.
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect avail = screen->availableGeometry();
    const QSize size = w->frameGeometry().size();
    // Example: an available area of 1920 by 1040 at the origin and a 400 by 300 frame give x 760
    // and y 370 with divisor 2, or y 246 with divisor 3.
    w->move(avail.left() + (avail.width() - size.width()) / 2,
            avail.top() + (avail.height() - size.height()) / verticalDivisor);
}

namespace {

bool editsLines(const QWidget* w) {
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w))
        return !p->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return !t->isReadOnly();
    return false;
}

// Sees the keys that the field with the focus left unused: they come up to
// the window, before a dialog would hand Enter to a default button that the
// user never chose.
class WindowKeys : public QObject {
public:
    explicit WindowKeys(QWidget* window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_window || event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Keypad Enter carries the keypad modifier, which is masked off so it counts as Enter; any
        // other modifier leaves the key alone.
        const auto mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods != Qt::NoModifier)
            return false;
        if (key->key() == Qt::Key_Escape) {
            if (qobject_cast<QDialog*>(m_window))
                return false; // the dialog's own reject
            auto* frame = qobject_cast<QMdiSubWindow*>(m_window->parentWidget());
            (frame ? static_cast<QWidget*>(frame) : m_window)->close();
            return true;
        }
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        QWidget* focus = QApplication::focusWidget();
        if (!focus || (focus != m_window && !m_window->isAncestorOf(focus)))
            return false;
        // Returning true swallows the key, so a list or an editable multi-line field keeps it and
        // no default button fires.
        if (qobject_cast<QAbstractItemView*>(focus) || editsLines(focus))
            return true;
        // Checkable buttons fall through and move on like other fields; a disabled button still
        // swallows the key.
        if (auto* button = qobject_cast<QAbstractButton*>(focus);
            button && !button->isCheckable()) {
            if (button->isEnabled())
                button->click();
            return true;
        }
        // On as Tab would go from this field.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // The synthetic Tab goes to the focused field, where it is handled as a real Tab press
        // would be.
        QCoreApplication::sendEvent(focus, &tab);
        return true;
    }

private:
    QWidget* m_window;
};

} // namespace

void useWindowKeys(QWidget* window) {
    window->installEventFilter(new WindowKeys(window));
}

} // namespace platform::ui
