#include "compare/Mossgard.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv) {
    platform::ui::useChineseSystemLocale();
    QApplication app(argc, argv);
    platform::ui::setupApplication(0);
    // The command line is not read.
    auto session = compare::Main(QCoreApplication::applicationDirPath());
    if (!session)
        return 0;
    // Without a window manager a maximised window keeps its own size.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        session->window->setGeometry(screen->availableGeometry());
    session->window->showMaximized();
    return app.exec();
}
