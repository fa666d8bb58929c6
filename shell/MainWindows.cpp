/*
 * Carries out, inside the main program, the window requests that lower libraries make through
 * common::ProgramWindows: the map, the reference-area and registered-right pickers, registration
 * import, the overlap check and the Excel help window. Each request is passed to the module that
 * owns the window, with a parent chosen by askingWindow() or the active window. mainWindows()
 * holds the single instance, and a MainWindowsInstalled object hands it to
 * common::setProgramWindows for as long as that object lives.
 */
#include "shell/MainWindows.h"

#include "common/AppState.h"
#include "common/RightTables.h"
#include "common/ui/ExcelHelp.h"
#include "map/FrmMap.h"
#include "overlap/ui/OverlapCheckWindow.h"
#include "pickers/ReferencePickers.h"
#include "pickers/RegistrationLinks.h"
#include "pickers/RegistrationWindows.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVariant>

namespace shell {

namespace {

// The window whose command asks: the record window holding the focus (a
// sub-window of the main window's work area), else the active window. A
// dialog owned by it closes with it.
QWidget* askingWindow() {
    // Walks up from the focused widget so that any control inside a record window finds that
    // window's QMdiSubWindow frame, not just the frame itself.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub;
    // Without focus inside a sub-window, the active sub-window of the active window's work area is
    // used; a window with no work area is returned as it is, and the result is null when no window
    // is active.
    QWidget* active = QApplication::activeWindow();
    if (active)
        if (auto* area = active->findChild<QMdiArea*>())
            if (QMdiSubWindow* sub = area->activeSubWindow())
                return sub;
    return active;
}

// Any value other than Mining gets the exploration caption, which is used only in the
// missing-window message.
QString pickCaption(common::Registration which) {
    return which == common::Registration::Mining ? QStringLiteral("调采矿权库")
                                                 : QStringLiteral("调探矿权库");
}

} // namespace

// value(0) yields an empty uid for an empty list, and in that case the false flag tells the map
// not to select anything.
void MainWindows::showMap(common::RightKind, const QStringList& itemUids) {
    // A right window's 图查询 selects its right and zooms onto it; the zoning
    // view's 图形浏览 selects nothing.
    map::Open_Map(itemUids.value(0), !itemUids.isEmpty());
}

std::optional<common::ReferenceArea> MainWindows::pickReferenceArea(int areaType) {
    return pickers::pickReferenceArea(areaType, QApplication::activeWindow());
}

void MainWindows::pickRegistered(common::Registration which,
                                 std::function<void(const common::RegisteredRight&)> apply) {
    // A set registrationAccess replaces the registration links completely, even when it returns
    // null for a given kind.
    auto access =
        registrationAccess ? registrationAccess(which) : pickers::linkedRegistration(which);
    // With no access, a missing-window message is shown and apply is never called.
    if (!access) {
        common::windowMissing(pickCaption(which));
        return;
    }
    pickers::showRegisteredPicker(which, std::move(access), std::move(apply), askingWindow());
}

void MainWindows::importRegistered(common::Registration which, std::function<void()> reload) {
    auto access =
        registrationAccess ? registrationAccess(which) : pickers::linkedRegistration(which);
    if (!access) {
        common::windowMissing(QStringLiteral("导入"));
        return;
    }
    pickers::showRegistrationImport(which, std::move(access), std::move(reload), askingWindow());
}

void MainWindows::checkOverlap(common::RightKind kind, const QString& itemUid) {
    common::AppState& app = common::App();
    const common::RightTableInfo& t = common::rightTable(kind);
    // The right as stored (its main row), red, first in the candidate list.
    overlap::Check_Area_Rec tested;
    bool found = false;
    // With no connection or an empty uid, no query runs, found stays false and the user is asked
    // to pick a right first.
    if (app.Main_Conn && !itemUid.isEmpty()) {
        try {
            app.Main_Conn->readRows(
                QStringLiteral("SELECT %1, NA_MAP_NO, NA_AREA_COORDINATE FROM %2 WHERE "
                               "ITEM_UID = ? AND ID_MINE_NO < 2")
                    .arg(t.nameField, t.table),
                {itemUid}, [&](const QVariant* v, int) {
                    // Only the first matching row is kept; any further rows are ignored.
                    if (found)
                        return;
                    found = true;
                    // As the map hands it over: no licence or setting type.
                    tested = {t.layerName, v[2].toString(), v[0].toString(),        v[1].toString(),
                              itemUid,     QString(),       overlap::kTestedColour, t.mining()};
                });
        } catch (const platform::db::DbError& e) {
            // A database error ends the check after the message, so no overlap window opens.
            platform::ui::msgBox(e.error().boxText(), platform::ui::Icon::Critical,
                                 QStringLiteral("Error"));
            return;
        }
    }
    if (!found) {
        platform::ui::info(QStringLiteral("请先选择欲进行重叠检查的图元..."));
        return;
    }
    overlap::OverlapWindowContext ctx;
    ctx.conn = app.Main_Conn;
    ctx.zoningUid = app.Cur_FAQ_UID;
    // The range is handed over in the order west, east, south, north.
    ctx.range = {app.Cur_Range.West, app.Cur_Range.East, app.Cur_Range.South, app.Cur_Range.North};
    ctx.printerCount = app.Printer_Count;
    overlap::showOverlapCheck(QApplication::activeWindow(), tested, ctx);
}

void MainWindows::showExcelHelp(const QString& path, int mode) {
    common::showExcelHelp(QApplication::activeWindow(), common::excelHelpText(path, mode));
}

// Created on first call and kept until the program ends, so every caller gets the same object.
MainWindows& mainWindows() {
    static MainWindows windows;
    return windows;
}

// setProgramWindows returns the object it replaces, and that object is kept so the destructor can
// restore it.
MainWindowsInstalled::MainWindowsInstalled()
    : m_previous(common::setProgramWindows(&mainWindows())) {}

// Nested installations undo themselves in reverse order, because each puts back exactly what it
// found.
MainWindowsInstalled::~MainWindowsInstalled() {
    common::setProgramWindows(m_previous);
}

} // namespace shell
