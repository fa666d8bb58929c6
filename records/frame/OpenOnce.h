// Each record window exists once: the window class derives from
// SingleWindow<itself>, and the window factory of the main window's command
// registry brings the open one forward instead of making a second.
#pragma once

#include <QMdiSubWindow>
#include <QWidget>

namespace records::frame {

// The open window of class W, or null. Listed after the widget base, so the
// window stops being the open one before its widgets go.
template <class W> class SingleWindow {
public:
    static W* instance() { return s_open ? static_cast<W*>(s_open) : nullptr; }

protected:
    SingleWindow() { s_open = this; }
    ~SingleWindow() {
        if (s_open == this)
            s_open = nullptr;
    }
    SingleWindow(const SingleWindow&) = delete;
    SingleWindow& operator=(const SingleWindow&) = delete;

private:
    static inline SingleWindow* s_open = nullptr;
};

template <class W> QWidget* openOnce(QWidget* parent) {
    if (W* w = W::instance()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            sub->showNormal();
            sub->setFocus();
        }
        w->activateWindow();
        return nullptr;
    }
    return new W(parent);
}

} // namespace records::frame
