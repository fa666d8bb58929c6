// The main program's answer to the windows that lower libraries ask for
// (common/ProgramWindows.h): the map, the registration pickers and import, the
// overlap check and the Excel help window. Installed once at start-up.
#pragma once

#include "common/ProgramWindows.h"
#include "pickers/RegistrationAccess.h"

#include <memory>

namespace shell {

class MainWindows : public common::ProgramWindows {
public:
    void showMap(common::RightKind kind, const QStringList& itemUids) override;
    std::optional<common::ReferenceArea> pickReferenceArea(int areaType) override;
    void pickRegistered(common::Registration which,
                        std::function<void(const common::RegisteredRight&)> apply) override;
    void importRegistered(common::Registration which, std::function<void()> reload) override;
    void checkOverlap(common::RightKind kind, const QString& itemUid) override;
    void showExcelHelp(const QString& path, int mode) override;

    // Where the registration dialogs read and import: the registration
    // links by default; tests hand a database of their own.
    std::function<std::shared_ptr<pickers::RegistrationAccess>(common::Registration)>
        registrationAccess;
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
