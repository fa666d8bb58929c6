// What the maintenance window decides without widgets: the path from the
// command line and the check of the two names before a run.
#pragma once

#include <QString>
#include <QStringList>

namespace maintain {

// The whole command line (the arguments after the program), trimmed.
QString commandLinePath(const QStringList& arguments);

// Checks and completes the two names; false, with the message shown, when
// the run may not go on.
bool Check_Input(QString& source, QString& target);

} // namespace maintain
