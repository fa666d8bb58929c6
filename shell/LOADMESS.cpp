/*
 * Builds the splash window: a 480 by 260 picture with two captions over it, centred on the screen.
 */
#include "shell/LOADMESS.h"

#include "shell/Artwork.h"

#include <QLabel>
#include <QVBoxLayout>

namespace shell {

LOADMESS::LOADMESS(QWidget* parent) : QWidget(parent, Qt::SplashScreen) {
    setWindowTitle(QStringLiteral("装入..."));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    Image1 = new QLabel(this);
    Image1->setPixmap(artwork::splashPicture(QSize(480, 260)));
    lay->addWidget(Image1);
    // The captions are children of the picture label, not of the layout, so their fixed geometry
    // places them on top of the image.
    Label1 = new QLabel(QStringLiteral("Zenvora软件"), Image1);
    QFont f = Label1->font();
    f.setPointSize(26);
    f.setBold(true);
    Label1->setFont(f);
    Label1->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    Label1->setGeometry(32, 150, 420, 56);
    auto* sub = new QLabel(QStringLiteral("矿业权设置区划管理系统  ·  正在装入..."), Image1);
    sub->setStyleSheet(QStringLiteral("color: #e8f0ff; background: transparent;"));
    sub->setGeometry(34, 206, 420, 24);
    setFixedSize(480, 260);
    centreOnScreen(this);
}

} // namespace shell
