// The database file dialog of the login: choose an existing plan database
// or create a new one from the template; the accepted path becomes DB_Path.
#pragma once

#include <QString>

namespace shell {

class SetODBCLogic {
public:
    QString Text2; // the path box

    void Form_Load();
    // The file dialog's choice (empty when it was cancelled).
    void Command3_Click(const QString& chosen);
    // True when the dialog closes with DB_Path set.
    bool cmdOK_Click();
};

} // namespace shell
