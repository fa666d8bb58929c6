/*
 * Registers window factories for the commands EXPORT and IMPORT with the shared command registry.
 * Each factory reads the application state when it runs, not at registration. Each returns nullptr
 * when no working database connection is open.
 */
#include "reports/submit/SubmitWindows.h"

#include "common/AppState.h"
#include "common/CommandRegistry.h"
#include "reports/submit/DB_Export.h"
#include "reports/submit/DB_Import.h"

namespace reports {

void registerSubmitWindows() {
    auto& reg = common::CommandRegistry::instance();
    reg.registerWindow(QStringLiteral("EXPORT"), [](QWidget* parent) -> QWidget* {
        auto& app = common::App();
        if (!app.Main_Conn)
            return nullptr;
        ExportInputs in;
        in.work = app.Main_Conn.get();
        in.dict = app.Dict_Conn.get();
        in.programDir = app.Program_Dir;
        in.workPath = app.Main_Conn->filePath();
        in.faqUid = app.Cur_FAQ_UID;
        in.areaName = app.Cur_Area_Name;
        in.areaType = app.Cur_Area_Type;
        // An empty configured control-code list falls back to the built-in kControlMineCodes
        // constant, read as Latin-1.
        in.controlCodes = app.Control_Mine_Codes.isEmpty()
                              ? QString::fromLatin1(common::kControlMineCodes)
                              : app.Control_Mine_Codes;
        return new DB_Export(std::move(in), parent);
    });
    reg.registerWindow(QStringLiteral("IMPORT"), [](QWidget* parent) -> QWidget* {
        auto& app = common::App();
        if (!app.Main_Conn)
            return nullptr;
        // The import dialog shows DB_Path when it is set, and otherwise the connection's own file
        // path.
        const QString shown = app.DB_Path.isEmpty() ? app.Main_Conn->filePath() : app.DB_Path;
        auto* dlg = new DB_Import(*app.Main_Conn, app.DB_Ver, app.Program_Dir, shown, parent);
        // The new dialog's Dlg_Return is stored in the application state as soon as the dialog is
        // built.
        app.Dlg_Return = dlg->Dlg_Return();
        return dlg;
    });
}

} // namespace reports
