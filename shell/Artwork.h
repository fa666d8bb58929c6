// Pictures of the shell drawn in code: the splash picture, the five
// background pictures of the main window, the progress frames and the
// toolbar icons.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace shell::artwork {

QPixmap splashPicture(const QSize& size);
// Background for screen-size class 0 to 4.
QPixmap backgroundPicture(int index, const QSize& size);
// Frame 0 to 3 of the progress animation.
QPixmap progressFrame(int index);
QIcon toolbarIcon(const QString& key);
QIcon loginIcon();

} // namespace shell::artwork
