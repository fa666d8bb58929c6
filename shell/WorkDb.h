// Opening and checking the working plan database: the structure and version
// test against the template data.sys and the table helpers it needs.
#pragma once

#include "platform/db/Database.h"

#include <QString>

namespace shell {

// The application mark this program records and compares (as text).
inline constexpr const char* kAppMark = "2.0.0";

// Results of Check_DB_Version.
enum DbVersionResult : int {
    VersionEqual = 0,
    VersionOlder = 1,    // the template's structure number is greater
    VersionBadMark = 2,  // NA_DB_Ver does not begin with "NRVSET"
    VersionNewer = 3,    // the working database is newer than this program
    VersionNoRow = 4,    // DB_SYSTEM has no row
    VersionNoTable = -1, // no DB_SYSTEM at all
};

// Structure number of a mark: the leading number after "NRVSET", 0 if none.
double structureNumber(const QString& mark);

// The structure and version test of Main_Conn against a scratch copy of the
// program folder's data.sys. Raises DbError on any failure (missing
// template, template without a row, failing statement).
int Check_DB_Version();

// True when the database has a user table of exactly that name.
bool hasTable(platform::db::Connection& conn, const QString& name);

} // namespace shell
