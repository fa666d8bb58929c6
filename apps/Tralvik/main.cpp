#include "checktool/ui/ToolStart.h"
#include "common/AppState.h"
#include "common/InstallSettings.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    platform::ui::useChineseSystemLocale();
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral("3.1.0"));
    platform::ui::setupApplication(0);
    const QString programDir = QCoreApplication::applicationDirPath();
    common::App().Program_Dir = programDir;
    auto session = checktool::startTool(programDir, common::Tool_Access_Word(),
                                        app.arguments().mid(1), checktool::readPasswordFromStdin);
    if (!session)
        return 1;
    session->window->showMaximized();
    // One line on standard output once the window is up: whoever started
    // the tool knows the start went through.
    QTimer::singleShot(0, [] {
        std::fputs("Tralvik ready\n", stdout);
        std::fflush(stdout);
    });
    return app.exec();
}
