// The check tool's whole start: start words, password from standard input,
// or, started by hand, the database and password asked in a dialog; then the
// check window. Returns the window (owned by the caller) or nothing after a
// refusal.
#pragma once

#include "checktool/ui/CheckWindow.h"

#include <functional>
#include <memory>

namespace checktool {

struct ToolSession {
    std::unique_ptr<CheckData> data;
    std::unique_ptr<DC_Test> window;
};

// Asks the database file and password when the tool was started by hand;
// false when the user cancelled. Tests replace it.
using DatabaseAsker = std::function<bool(QString& path, QString& password)>;
void setDatabaseAsker(DatabaseAsker asker);

// The password line handed over on standard input ("" when none came).
QString readPasswordFromStdin();

std::optional<ToolSession> startTool(const QString& programDir, const QString& accessWord,
                                     const QStringList& args,
                                     const std::function<QString()>& readPassword);

} // namespace checktool
