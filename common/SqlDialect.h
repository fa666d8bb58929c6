// Rewrites the string functions of a statement written in the Access
// dialect for the dialect of a registration link.
#pragma once

#include <QString>

namespace common {

// Dialects: 0 Access (no link mode), 1 ODBC source, 2 ODBC source with an
// ORACLE driver, 3 Access file.
enum SqlDialectKind : int {
    DialectAccess = 0,
    DialectOdbc = 1,
    DialectOracle = 2,
    DialectAccessFile = 3
};

// The program's own dialect; Access for the whole run.
extern int SQL_Dialect;

// The statement adapted to SQL_Dialect (unchanged for the Access dialect).
QString Trans_SQL(const QString& statement);
// The statement adapted to the given dialect; "" for an unknown dialect.
QString Trans_SQL2(const QString& statement, int dialect);

} // namespace common
