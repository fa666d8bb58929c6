// The main program's answer to the windows that lower libraries ask for
// (common/ProgramWindows.h). Installed once at start-up; a window that is not
// built yet says so, named as the button that asked for it.
#pragma once

#include "common/ProgramWindows.h"

namespace shell {

class MainWindows : public common::ProgramWindows {
public:
    void showMap(common::RightKind kind, const QStringList& itemUids) override;
    std::optional<common::ReferenceArea> pickReferenceArea(int areaType) override;
    void pickRegistered(common::Registration which,
                        std::function<void(const common::RegisteredRight&)> apply) override;
    bool importRegistered(common::Registration which) override;
    void checkOverlap(common::RightKind kind, const QString& itemUid) override;
    void showExcelHelp(const QString& path, int mode) override;
};

// The program's one instance.
MainWindows& mainWindows();

// Installs mainWindows() for its lifetime and puts back what was there.
class MainWindowsInstalled {
public:
    MainWindowsInstalled();
    ~MainWindowsInstalled();
    MainWindowsInstalled(const MainWindowsInstalled&) = delete;
    MainWindowsInstalled& operator=(const MainWindowsInstalled&) = delete;

private:
    common::ProgramWindows* m_previous;
};

} // namespace shell
