// nrqszfa.ini: the working database's path (DSN) and the ODBC driver the
// settings dialog preselects (ODBCDRIVER). Shared with the check tool.
#pragma once

#include <QString>

namespace shell {

struct SettingsValues {
    QString dsn;
    QString odbcDriver;
    bool odbcDriverRead = false; // an ODBCDRIVER line was read (its value may be empty)
    bool sectionSeen = false;
};

// Reads the file by the program's rules: comment lines ("'") are skipped,
// a line before the first "[Sorvane]"/"[Zenvora]" ends the reading, keys
// compare in upper case, the later key wins. False when no DSN was read.
bool readSettingsFile(const QString& path, SettingsValues& out);

// Writes the file anew with its section line and the DSN key alone.
bool writeSettingsFile(const QString& path, const QString& dbPath);

// The DSN is kept relative to the program folder when the database lies in
// it, so that a copied program folder works on its own copy. A relative DSN
// is read against the folder; an absolute one is taken as it is.
QString resolveDsn(const QString& dsn, const QString& folder);
QString dsnForFolder(const QString& dbPath, const QString& folder);

// The settings file of the program folder.
QString settingsFilePath();

} // namespace shell
