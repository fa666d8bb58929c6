#include "compare/Mossgard.h"
#include "platform/ui/Application.h"

#include <QApplication>

int main(int argc, char** argv) {
    platform::ui::useChineseSystemLocale();
    QApplication app(argc, argv);
    platform::ui::setupApplication(0);
    // The command line is not read.
    auto session = compare::Main(QCoreApplication::applicationDirPath());
    if (!session)
        return 0;
    session->window->showMaximized();
    return app.exec();
}
