// Window factory for the main window's command registry: each record window
// exists once, and a second command brings the open one forward.
#pragma once

#include <QMdiSubWindow>
#include <QWidget>

namespace records::frame {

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
