// Process-level services of the main program: the private scratch folder,
// program files of the program folder, starting the other programs, and
// ending the process at once (cancelled login, fourth failure).
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace shell {

// A private temporary folder of this process, removed at exit.
QString scratchDir();
QString scratchFile(const QString& name);
// Removes the scratch folder now (closing steps); a later call makes a new one.
void removeScratchDir();

// The executable of another program of the suite in the program folder.
QString programFile(const QString& name);

// Starts a program detached, with an argument list and an optional line on
// its standard input (never on its command line). Replaceable for tests.
using StartDetachedFn =
    std::function<bool(const QString& program, const QStringList& args, const QString& stdinLine)>;
bool startDetached(const QString& program, const QStringList& args, const QString& stdinLine = {});
void setStartDetachedHandler(StartDetachedFn fn);

// Ends the process without the closing steps of the main window: the
// connections are dropped and the scratch folder is removed. Replaceable for
// tests, where it only records the request.
using EndProgramFn = std::function<void(int code)>;
void endProgram(int code = 0);
void setEndProgramHandler(EndProgramFn fn);

// Closes the links, the main, dictionary and parameter connections.
void closeAllConnections();

} // namespace shell
