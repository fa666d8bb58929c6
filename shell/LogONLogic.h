// The login: settings file, the attempt counter, opening and checking the
// working database, and what a successful login sets up (log line, settings
// file, registration links, current zoning). The form LogON only binds
// widgets to this class.
#pragma once

#include <QString>

#include <functional>

namespace shell {

class LogONLogic {
public:
    enum class Outcome {
        NoDataSource, // no database chosen; not counted
        LoggedIn,     // the dialog closes, start-up goes on
        Refused,      // answered, counted; the dialog stays
        Ended,        // the fourth failure: the program ends
        Damaged,      // the file is damaged: said so, not counted; the dialog stays
    };

    // Modal first-use dialog, shown when the database has no authority.
    std::function<void()> showFirstUse;
    // Repaints the login dialog after the first-use dialog.
    std::function<void()> repaint;

    int Fail_Count = 0;

    bool Readini(const QString& path);
    bool Writeini(const QString& path);

    // Dialog load: counter, settings file of the program folder, link reset.
    void Form_Load();

    // The 确认 button.
    Outcome confirm(const QString& userName, const QString& password);

    // Opens and checks the working database at DB_Path; shows its own
    // messages. True when the login may go on.
    bool Open_WorkDB(const QString& password);

    // Reads the authority and the structure mark (first-use dialog first
    // when the database has no authority yet).
    void Get_SysParm();

    // Makes the only zoning, or the one stored at the last exit, current.
    void Restore_CurArea();

private:
    void startMaintenanceTool();
    bool m_damaged = false; // the last Open_WorkDB found a damaged file
};

} // namespace shell
