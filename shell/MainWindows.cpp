#include "shell/MainWindows.h"

#include "common/ui/ExcelHelp.h"

#include <QApplication>

namespace shell {

// The map, the registration pickers and import, and the overlap check window
// are built later; until then each request names its window as missing.

void MainWindows::showMap(common::RightKind, const QStringList&) {
    common::windowMissing(QStringLiteral("图查询"));
}

void MainWindows::pickRegistered(common::Registration which,
                                 std::function<void(const common::RegisteredRight&)>) {
    common::windowMissing(which == common::Registration::Mining ? QStringLiteral("调采矿权库")
                                                                : QStringLiteral("调探矿权库"));
}

bool MainWindows::importRegistered(common::Registration) {
    common::windowMissing(QStringLiteral("导入"));
    return false;
}

void MainWindows::checkOverlap(common::RightKind, const QString&) {
    common::windowMissing(QStringLiteral("查重叠"));
}

void MainWindows::showExcelHelp(const QString& path, int mode) {
    common::showExcelHelp(QApplication::activeWindow(), common::excelHelpText(path, mode));
}

MainWindows& mainWindows() {
    static MainWindows windows;
    return windows;
}

MainWindowsInstalled::MainWindowsInstalled()
    : m_previous(common::setProgramWindows(&mainWindows())) {}

MainWindowsInstalled::~MainWindowsInstalled() {
    common::setProgramWindows(m_previous);
}

} // namespace shell
