// Pictures of the shell drawn in code: the splash picture, the five
// background pictures of the main window and the toolbar icons.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace shell::artwork {

QPixmap splashPicture(const QSize& size);
// Background for screen-size class 0 to 4.
QPixmap backgroundPicture(int index, const QSize& size);
QIcon toolbarIcon(const QString& key);
QIcon loginIcon();

} // namespace shell::artwork
