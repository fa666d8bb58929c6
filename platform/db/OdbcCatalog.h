// What the ODBC driver manager knows: installed drivers and data sources,
// for the link page of the settings dialog.
#pragma once

#include <QString>
#include <QStringList>

namespace platform::db {

// Driver descriptions in the order the driver manager gives them.
QStringList odbcDrivers();
// Data-source names (user and system) in the order the driver manager gives them.
QStringList odbcDataSources();

// A value for an ODBC connection string: wrapped in braces (with '}'
// doubled) when it holds a character that would end or open an attribute.
QString odbcValue(const QString& value);
// "DSN=...;UID=...;PWD=...;" with every value quoted as needed.
QString odbcDsnConnectionString(const QString& dsn, const QString& user, const QString& password);

} // namespace platform::db
