/*
 * Lists installed ODBC drivers and data sources by opening a short-lived ODBC 3 environment and
 * walking the driver manager's enumeration, and builds DSN connection strings whose values are
 * braced where needed. Both listings share one loop that differs only in which enumeration call it
 * makes.
 */
#include "platform/db/OdbcCatalog.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace platform::db {

namespace {

enum class Listing { Drivers, DataSources };

// The first call asks for SQL_FETCH_FIRST and every later call for SQL_FETCH_NEXT. The loop stops
// at the first result other than SQL_SUCCESS, which covers the end of the list as well as errors.
// If the environment cannot be allocated, the result is an empty list.
QStringList list(Listing what) {
    QStringList out;
    SQLHENV env = SQL_NULL_HENV;
    if (SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env) != SQL_SUCCESS)
        return out;
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLWCHAR name[1024];
    SQLWCHAR desc[1024];
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        SQLSMALLINT nameLen = 0, descLen = 0;
        const SQLRETURN rc =
            what == Listing::Drivers
                ? SQLDriversW(env, direction, name, SQLSMALLINT(std::size(name)), &nameLen, desc,
                              SQLSMALLINT(std::size(desc)), &descLen)
                : SQLDataSourcesW(env, direction, name, SQLSMALLINT(std::size(name)), &nameLen,
                                  desc, SQLSMALLINT(std::size(desc)), &descLen);
        // Only plain success continues the listing (a truncated name ends it).
        if (rc != SQL_SUCCESS)
            break;
        // The length is capped at 1023 characters so that a reported length never reaches past the
        // buffer. Only the name is kept; the description is read and then dropped.
        out << QString::fromUtf16(reinterpret_cast<const char16_t*>(name),
                                  qMin<SQLSMALLINT>(nameLen, SQLSMALLINT(std::size(name) - 1)));
        direction = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return out;
}

} // namespace

QStringList odbcDrivers() {
    return list(Listing::Drivers);
}

QStringList odbcDataSources() {
    return list(Listing::DataSources);
}

// A value is braced when it holds ';', '{', '}' or '=', or when it starts or ends with a space.
// For example, "a;b}" becomes "{a;b}}}", while "abc" and the empty string come back unchanged.
QString odbcValue(const QString& value) {
    const bool needsBraces = value.contains(u';') || value.contains(u'{') || value.contains(u'}') ||
                             value.contains(u'=') || value.startsWith(u' ') || value.endsWith(u' ');
    if (!needsBraces)
        return value;
    QString v = value;
    v.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return u'{' + v + u'}';
}

// For example, dsn "Sales", an empty user and password "p;w" give "DSN=Sales;UID=;PWD={p;w};".
QString odbcDsnConnectionString(const QString& dsn, const QString& user, const QString& password) {
    return QStringLiteral("DSN=%1;UID=%2;PWD=%3;")
        .arg(odbcValue(dsn), odbcValue(user), odbcValue(password));
}

} // namespace platform::db
