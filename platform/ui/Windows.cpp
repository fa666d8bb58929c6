#include "platform/ui/Windows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform::ui {

void centreOnScreen(QWidget* w, int verticalDivisor) {
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect avail = screen->availableGeometry();
    const QSize size = w->frameGeometry().size();
    w->move(avail.left() + (avail.width() - size.width()) / 2,
            avail.top() + (avail.height() - size.height()) / verticalDivisor);
}

} // namespace platform::ui
