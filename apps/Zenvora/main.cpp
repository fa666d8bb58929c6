#include "common/AppState.h"
#include "map/Register.h"
#include "pickers/Register.h"
#include "platform/ui/Application.h"
#include "records/areas/Register.h"
#include "records/exploration/PlanWindows.h"
#include "records/exploration/SettedWindows.h"
#include "records/mining/MiningWindows.h"
#include "reports/Register.h"
#include "reports/attached/AttachedTablesExport.h"
#include "reports/gis/TransToGis.h"
#include "reports/submit/SubmitExportLogic.h"
#include "reports/submit/SubmitWindows.h"
#include "shell/CommandRegistry.h"
#include "shell/MainWindows.h"
#include "shell/ModuleMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    platform::ui::useChineseSystemLocale();
    QApplication app(argc, argv);
    platform::ui::setupApplication(shell::kMainHelpTopic);
    QApplication::setApplicationName(QStringLiteral("Zenvora"));
    QApplication::setApplicationVersion(QStringLiteral("3.1.0"));
    common::App().Program_Dir = QCoreApplication::applicationDirPath();
    // A killed export cannot remove its plain copy of a zoning's rows.
    reports::removeExportLeftovers();

    // The windows of the record, picker, map and report libraries are hung
    // onto the main window's commands here.
    records::areas::registerWindows();
    records::mining::registerWindows();
    records::exploration::registerSettedWindows();
    records::exploration::registerPlanWindows();
    pickers::registerWindows();
    reports::registerSubmitWindows();
    reports::registerWindows();
    map::registerWindows();
    reports::registerGisExport();
    reports::installAttachedTableWriters();
    // The windows that record windows and reports ask for by what they need
    // (the map, the registration pickers, …) are the program's to open.
    const shell::MainWindowsInstalled programWindows;

    shell::Main();
    return app.exec();
}
