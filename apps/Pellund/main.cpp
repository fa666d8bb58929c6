/*
 * Opens a maintain::MAINTEN window on the program's directory and the path commandLinePath takes
 * from the arguments after the program name, then runs the event loop.
 */
#include "maintain/MAINTEN.h"
#include "maintain/MaintenLogic.h"
#include "platform/ui/Application.h"

#include <QApplication>

int main(int argc, char** argv) {
    platform::ui::useChineseSystemLocale();
    QApplication app(argc, argv);
    platform::ui::setupApplication(0);
    maintain::MAINTEN window(QCoreApplication::applicationDirPath(),
                             maintain::commandLinePath(app.arguments().mid(1)));
    window.show();
    return app.exec();
}
