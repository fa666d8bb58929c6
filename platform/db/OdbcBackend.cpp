// Backend over unixODBC: registration data sources and legacy Jet files.
// Everything goes through the wide-character API so names and values keep
// their Chinese text whatever the process locale is.
#include "platform/db/Backend.h"
#include "platform/db/OdbcCatalog.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <cstring>

namespace platform::db {

// wide() and fromWide() reinterpret QString's UTF-16 storage directly, which requires a 16-bit
// SQLWCHAR.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC must use 16-bit SQLWCHAR");

namespace {

// The source name given with every error raised from this file.
const QString kSource = QStringLiteral("ODBC");

// ADO reports this defined size for memo and long binary columns.
constexpr int kLongSize = 1073741823;

// Returns a pointer into the buffer of s itself, valid only while s lives and is unchanged. The
// const_cast is there because ODBC signatures take non-const pointers.
SQLWCHAR* wide(const QString& s) {
    return const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(s.utf16()));
}

// chars counts 16-bit units, not bytes.
QString fromWide(const SQLWCHAR* s, SQLLEN chars) {
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(s), chars);
}

bool ok(SQLRETURN rc) {
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

// Maps the SQLSTATE of the first diagnostic record to an error number. 28000 (authorization) maps
// to ErrNotADatabase, a missing table or column to ErrFileNotFound, 22001 (truncation) to
// ErrTooLong and 25006 (read-only transaction) to ErrReadOnly. Other class 42 states and 37000 map
// to ErrSyntax.
int numberForState(const QString& state) {
    if (state == u"28000")
        return ErrNotADatabase;
    if (state == u"42S02" || state == u"42S22" || state == u"42P01")
        return ErrFileNotFound;
    if (state == u"22001")
        return ErrTooLong;
    if (state == u"25006")
        return ErrReadOnly;
    if (state.startsWith(u"42") || state == u"37000")
        return ErrSyntax;
    return ErrGeneric;
}

// Collects the diagnostic records of a handle and throws them as one error.
[[noreturn]] void raiseDiag(SQLSMALLINT handleType, SQLHANDLE handle, const QString& context) {
    QStringList lines;
    QString firstState;
    if (handle) {
        // Reads at most ten records. The loop stops at the first call that does not succeed, which
        // includes running past the last record.
        for (SQLSMALLINT i = 1; i <= 10; ++i) {
            SQLWCHAR state[6] = {};
            SQLINTEGER native = 0;
            SQLWCHAR msg[1024];
            SQLSMALLINT len = 0;
            const SQLRETURN rc = SQLGetDiagRecW(handleType, handle, i, state, &native, msg,
                                                SQLSMALLINT(std::size(msg)), &len);
            if (!ok(rc))
                break;
            // A SQLSTATE is five characters; the sixth slot of state holds the terminator.
            const QString st = fromWide(state, 5);
            if (firstState.isEmpty())
                firstState = st;
            // len counts the characters of the full message, so it is clamped to what fits in msg
            // without the terminator.
            lines << fromWide(msg, qMin<SQLSMALLINT>(len, SQLSMALLINT(std::size(msg) - 1)));
        }
    }
    // With no diagnostics, or no handle, the context text becomes the message and the empty state
    // maps to ErrGeneric.
    if (lines.isEmpty())
        lines << context;
    raise(numberForState(firstState), kSource, lines.join(u'\n'));
}

struct TypeInfo {
    DataType type;
    int size;
};

TypeInfo mapSqlType(SQLSMALLINT sqlType, SQLULEN columnSize) {
    // Sizes above kLongSize are clamped to it so that they fit in an int; for example a size of
    // 2^32 gives 1073741823.
    const int chars = columnSize > SQLULEN(kLongSize) ? kLongSize : int(columnSize);
    switch (sqlType) {
    case SQL_CHAR:
    case SQL_WCHAR:
    case SQL_VARCHAR:
    case SQL_WVARCHAR:
        // Every character type becomes a wide-character column of the reported length.
        return {DataType::VarWChar, chars};
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR:
        return {DataType::LongVarWChar, kLongSize};
    case SQL_SMALLINT:
    case SQL_TINYINT:
        return {DataType::SmallInt, 2};
    case SQL_INTEGER:
        return {DataType::Integer, 4};
    case SQL_BIGINT:
        return {DataType::BigInt, 8};
    case SQL_REAL:
        return {DataType::Single, 4};
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        return {DataType::Double, 8};
    case SQL_BIT:
        return {DataType::Boolean, 2};
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATETIME:
        return {DataType::Date, 8};
    case SQL_TYPE_TIME:
        return {DataType::DBTime, 6};
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return {DataType::LongVarBinary, kLongSize};
    case SQL_GUID:
        // A GUID is held as text: 32 hex digits, 4 dashes and 2 braces make 38 characters.
        return {DataType::VarWChar, 38};
    default:
        // A type not listed is described as text of its reported size, and fetchValue also reads
        // such columns as text.
        return {DataType::VarWChar, chars};
    }
}

// Dates read back as the SQLite side gives them: a QDate, or a QDateTime
// when a time is held.
QVariant dateValue(const SQL_TIMESTAMP_STRUCT& ts) {
    // Fractions of a second are dropped, and a value at exactly midnight becomes a QDate.
    const QDate d(ts.year, ts.month, ts.day);
    if (ts.hour || ts.minute || ts.second)
        return QDateTime(d, QTime(ts.hour, ts.minute, ts.second));
    return d;
}

// Owns one statement handle.
class Statement {
public:
    // Throws with the connection's diagnostics when no handle can be allocated; the destructor
    // then never runs.
    explicit Statement(SQLHDBC dbc) {
        if (!ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &m_h)))
            raiseDiag(SQL_HANDLE_DBC, dbc, QStringLiteral("Cannot allocate a statement"));
    }
    ~Statement() {
        if (m_h)
            SQLFreeHandle(SQL_HANDLE_STMT, m_h);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    SQLHSTMT h() const { return m_h; }
    // SQL_NO_DATA is not an error here, because callers test for it themselves, as when a fetch
    // runs past the last row.
    void check(SQLRETURN rc, const QString& context) const {
        if (!ok(rc) && rc != SQL_NO_DATA)
            raiseDiag(SQL_HANDLE_STMT, m_h, context);
    }

private:
    SQLHSTMT m_h = SQL_NULL_HSTMT;
};

// Storage of bound parameters; must outlive the execution.
struct ParamBuffer {
    // There is one vector per C type. SQLBindParameter keeps the addresses of these elements until
    // execution, so the vectors must stay alive and must not reallocate.
    std::vector<QString> texts;
    std::vector<QByteArray> blobs;
    std::vector<long long> ints;
    std::vector<double> doubles;
    std::vector<unsigned char> bits;
    std::vector<SQL_TIMESTAMP_STRUCT> stamps;
    std::vector<SQLLEN> indicators;
};

void bindParams(const Statement& st, const QVariantList& params, ParamBuffer& buf) {
    const qsizetype n = params.size();
    // Reserve up front: the driver keeps pointers into these vectors.
    buf.texts.reserve(n);
    buf.blobs.reserve(n);
    buf.ints.reserve(n);
    buf.doubles.reserve(n);
    buf.bits.reserve(n);
    buf.stamps.reserve(n);
    // indicators is sized rather than reserved, so parameter i has a fixed slot from the start.
    buf.indicators.resize(n);
    for (qsizetype i = 0; i < n; ++i) {
        const QVariant& v = params[i];
        const SQLUSMALLINT no = SQLUSMALLINT(i + 1);
        SQLLEN* ind = &buf.indicators[i];
        SQLRETURN rc;
        // A null is bound as a wide varchar with no data pointer and SQL_NULL_DATA in its
        // indicator.
        if (!v.isValid() || v.isNull()) {
            *ind = SQL_NULL_DATA;
            rc = SQLBindParameter(st.h(), no, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 1, 0,
                                  nullptr, 0, ind);
        } else {
            switch (v.metaType().id()) {
            case QMetaType::Bool:
                // Each typed vector gets at most one element per parameter. Because of the reserve
                // of n, later push_backs leave the back() addresses of earlier parameters valid.
                buf.bits.push_back(v.toBool() ? 1 : 0);
                *ind = 0;
                rc = SQLBindParameter(st.h(), no, SQL_PARAM_INPUT, SQL_C_BIT, SQL_BIT, 1, 0,
                                      &buf.bits.back(), 0, ind);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::ULong:
            case QMetaType::ULongLong:
                buf.ints.push_back(v.toLongLong());
                *ind = 0;
                // Small values go as INTEGER so drivers compare them with int
                // columns without a cast.
                if (buf.ints.back() >= INT32_MIN && buf.ints.back() <= INT32_MAX)
                    rc = SQLBindParameter(st.h(), no, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_INTEGER,
                                          10, 0, &buf.ints.back(), 0, ind);
                else
                    rc = SQLBindParameter(st.h(), no, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT,
                                          19, 0, &buf.ints.back(), 0, ind);
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                buf.doubles.push_back(v.toDouble());
                *ind = 0;
                rc = SQLBindParameter(st.h(), no, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0,
                                      &buf.doubles.back(), 0, ind);
                break;
            case QMetaType::QDate:
            case QMetaType::QDateTime: {
                // A QDate binds as midnight of that day. Whole seconds are the finest part sent;
                // no fraction is sent.
                const QDateTime dt = v.metaType().id() == QMetaType::QDate ? v.toDate().startOfDay()
                                                                           : v.toDateTime();
                SQL_TIMESTAMP_STRUCT ts{};
                ts.year = SQLSMALLINT(dt.date().year());
                ts.month = SQLUSMALLINT(dt.date().month());
                ts.day = SQLUSMALLINT(dt.date().day());
                ts.hour = SQLUSMALLINT(dt.time().hour());
                ts.minute = SQLUSMALLINT(dt.time().minute());
                ts.second = SQLUSMALLINT(dt.time().second());
                buf.stamps.push_back(ts);
                *ind = sizeof(SQL_TIMESTAMP_STRUCT);
                // For a fixed-size C type the indicator holds the size of the struct.
                rc = SQLBindParameter(st.h(), no, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP,
                                      SQL_TYPE_TIMESTAMP, 19, 0, &buf.stamps.back(), 0, ind);
                break;
            }
            case QMetaType::QByteArray:
                // The indicator is the byte length. The column size is at least 1, so an empty
                // blob still has a usable definition.
                buf.blobs.push_back(v.toByteArray());
                *ind = buf.blobs.back().size();
                rc = SQLBindParameter(st.h(), no, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY,
                                      SQLULEN(qMax<qsizetype>(1, buf.blobs.back().size())), 0,
                                      buf.blobs.back().data(), *ind, ind);
                break;
            default: {
                // Text is kept as a QString and bound through wide(). The indicator counts bytes,
                // two per UTF-16 unit, while the column size counts characters. Example: a
                // 5000-character string gets indicator 10000 and is sent as SQL_WLONGVARCHAR,
                // since it is longer than 4000.
                buf.texts.push_back(v.toString());
                const QString& s = buf.texts.back();
                *ind = SQLLEN(s.size() * sizeof(SQLWCHAR));
                rc = SQLBindParameter(st.h(), no, SQL_PARAM_INPUT, SQL_C_WCHAR,
                                      s.size() > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR,
                                      SQLULEN(qMax<qsizetype>(1, s.size())), 0, wide(s), *ind, ind);
                break;
            }
            }
        }
        // Each failing bind throws with the statement's diagnostics and names the 1-based
        // parameter number.
        st.check(rc, QStringLiteral("Cannot bind parameter %1").arg(no));
    }
}

// Reads one column of the current row with SQLGetData.
QVariant fetchValue(const Statement& st, SQLUSMALLINT col, SQLSMALLINT sqlType) {
    // Dispatches on the SQL type that SQLDescribeCol reported, and each branch asks the driver to
    // convert to one fixed C type. SQL_NULL_DATA in the indicator gives an invalid QVariant.
    SQLLEN ind = 0;
    SQLRETURN rc;
    switch (sqlType) {
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_INTEGER:
    case SQL_BIGINT: {
        SQLBIGINT v = 0;
        rc = SQLGetData(st.h(), col, SQL_C_SBIGINT, &v, sizeof v, &ind);
        st.check(rc, QStringLiteral("Cannot read a value"));
        if (ind == SQL_NULL_DATA)
            return {};
        // Only BIGINT stays 64-bit; the smaller integer types are returned as int.
        if (sqlType == SQL_BIGINT)
            return QVariant(qlonglong(v));
        return QVariant(int(v));
    }
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_NUMERIC:
    case SQL_DECIMAL: {
        double v = 0;
        rc = SQLGetData(st.h(), col, SQL_C_DOUBLE, &v, sizeof v, &ind);
        st.check(rc, QStringLiteral("Cannot read a value"));
        if (ind == SQL_NULL_DATA)
            return {};
        return QVariant(v);
    }
    case SQL_BIT: {
        unsigned char v = 0;
        rc = SQLGetData(st.h(), col, SQL_C_BIT, &v, sizeof v, &ind);
        st.check(rc, QStringLiteral("Cannot read a value"));
        if (ind == SQL_NULL_DATA)
            return {};
        return QVariant(v != 0);
    }
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATETIME: {
        SQL_TIMESTAMP_STRUCT v{};
        rc = SQLGetData(st.h(), col, SQL_C_TYPE_TIMESTAMP, &v, sizeof v, &ind);
        st.check(rc, QStringLiteral("Cannot read a value"));
        if (ind == SQL_NULL_DATA)
            return {};
        return dateValue(v);
    }
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: {
        QByteArray out;
        char chunk[8192];
        // Long values arrive in pieces. SQL_SUCCESS_WITH_INFO means the chunk was filled and more
        // remains, SQL_SUCCESS marks the last piece, and SQL_NO_DATA means nothing was left.
        for (;;) {
            rc = SQLGetData(st.h(), col, SQL_C_BINARY, chunk, sizeof chunk, &ind);
            if (rc == SQL_NO_DATA)
                break;
            st.check(rc, QStringLiteral("Cannot read a value"));
            if (ind == SQL_NULL_DATA)
                return {};
            // ind holds the bytes still to read before this call, or SQL_NO_TOTAL, and a full
            // chunk is taken whenever more remains. Example: 20000 bytes are read as 8192, 8192
            // and then 3616, which comes with SQL_SUCCESS.
            const SQLLEN got =
                (ind == SQL_NO_TOTAL || ind > SQLLEN(sizeof chunk)) ? SQLLEN(sizeof chunk) : ind;
            out.append(chunk, got);
            if (rc == SQL_SUCCESS)
                break;
        }
        return QVariant(out);
    }
    default: {
        QString out;
        SQLWCHAR chunk[4096];
        constexpr SQLLEN capBytes = sizeof chunk;
        for (;;) {
            rc = SQLGetData(st.h(), col, SQL_C_WCHAR, chunk, capBytes, &ind);
            if (rc == SQL_NO_DATA)
                break;
            st.check(rc, QStringLiteral("Cannot read a value"));
            if (ind == SQL_NULL_DATA)
                return {};
            // A truncated piece fills the buffer less its terminator.
            SQLLEN bytes = (ind == SQL_NO_TOTAL || ind >= capBytes)
                               ? capBytes - SQLLEN(sizeof(SQLWCHAR))
                               : ind;
            // Example: 5000 characters make 10000 bytes. The first call reports 10000, so 8190
            // bytes (4095 characters) are taken; the second reports 1810 bytes, giving the last
            // 905 characters.
            out.append(fromWide(chunk, bytes / SQLLEN(sizeof(SQLWCHAR))));
            if (rc == SQL_SUCCESS)
                break;
        }
        return QVariant(out);
    }
    }
}

class OdbcBackend final : public Backend {
public:
    OdbcBackend(const QString& connectionString, bool readOnly, const QString& label)
        : m_readOnly(readOnly), m_label(label) {
        // Handles are allocated environment first, then connection. Each failure frees what was
        // allocated before it and throws ErrGeneric.
        if (!ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env)))
            raise(ErrGeneric, kSource, QStringLiteral("Cannot allocate the ODBC environment"));
        // ODBC 3 behaviour must be declared on the environment before a connection handle can be
        // allocated from it.
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        if (!ok(SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc))) {
            SQLFreeHandle(SQL_HANDLE_ENV, m_env);
            m_env = SQL_NULL_HENV;
            raise(ErrGeneric, kSource, QStringLiteral("Cannot allocate an ODBC connection"));
        }
        // The login timeout is in seconds.
        SQLSetConnectAttr(m_dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(20), 0);
        // No buffer for the completed connection text: for an ANSI driver the
        // driver manager converts that buffer after the call whether or not
        // the driver wrote it, and MDBTools never does (a read past the end).
        const SQLRETURN rc = SQLDriverConnectW(m_dbc, nullptr, wide(connectionString), SQL_NTS,
                                               nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
        // raiseDiag always throws. A constructor that throws never runs its destructor, so the
        // catch frees the handles here and then rethrows the same error.
        if (!ok(rc)) {
            try {
                raiseDiag(SQL_HANDLE_DBC, m_dbc,
                          QStringLiteral("Cannot connect to the data source"));
            } catch (...) {
                freeHandles();
                throw;
            }
        }
        m_connected = true;
        // Read-only mode is only requested of the driver after connecting; execute and the row
        // writes also refuse writes themselves through refuseWrite.
        if (m_readOnly)
            SQLSetConnectAttr(m_dbc, SQL_ATTR_ACCESS_MODE,
                              reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLen = 0;
        // The text ends at its terminator; some drivers count the length in
        // characters rather than bytes.
        if (ok(SQLGetInfoW(m_dbc, SQL_DBMS_NAME, name, sizeof name - sizeof(SQLWCHAR), &nameLen)))
            m_dbms = fromWide(name, std::find(name, name + std::size(name) - 1, 0) - name);
        // A driver that fails to give a name, or gives an empty one, leaves the DBMS name as
        // 'ODBC'.
        if (m_dbms.isEmpty())
            m_dbms = QStringLiteral("ODBC");
    }

    ~OdbcBackend() override { close(); }

    // An open transaction is rolled back before disconnecting. The flags and handles are reset, so
    // a second call, such as the destructor's after an explicit close, does nothing more.
    void close() override {
        if (m_connected) {
            if (m_depth > 0) {
                SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
                m_depth = 0;
            }
            SQLDisconnect(m_dbc);
            m_connected = false;
        }
        freeHandles();
    }

    bool isOpen() const override { return m_connected; }
    bool isReadOnly() const override { return m_readOnly; }
    bool isOdbc() const override { return true; }
    QString filePath() const override { return m_label; }
    QString dbmsName() const override { return m_dbms; }

    ResultSet query(const QString& sql, const QVariantList& params, bool /*updatable*/) override {
        // Rows of an ODBC source are never written back through a recordset,
        // so no row ids are gathered.
        ensureOpen();
        // buf lives until the function returns, past the SQLExecDirectW that reads the bound
        // values.
        Statement st(m_dbc);
        ParamBuffer buf;
        bindParams(st, params, buf);
        st.check(SQLExecDirectW(st.h(), wide(sql), SQL_NTS), sql);
        ResultSet rs;
        SQLSMALLINT ncols = 0;
        st.check(SQLNumResultCols(st.h(), &ncols), sql);
        // The SQL type of each column is kept so that each fetched value is read with the C type
        // matching its column.
        std::vector<SQLSMALLINT> sqlTypes(ncols);
        rs.columns.reserve(ncols);
        for (SQLSMALLINT c = 1; c <= ncols; ++c) {
            SQLWCHAR name[512];
            SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            st.check(SQLDescribeColW(st.h(), SQLUSMALLINT(c), name, SQLSMALLINT(std::size(name)),
                                     &nameLen, &type, &size, &digits, &nullable),
                     sql);
            ColumnInfo ci;
            // nameLen counts characters and is clamped to the buffer less its terminator.
            ci.name = fromWide(name, qMin<SQLSMALLINT>(nameLen, SQLSMALLINT(std::size(name) - 1)));
            const TypeInfo ti = mapSqlType(type, size);
            ci.type = ti.type;
            ci.definedSize = ti.size;
            SQLWCHAR table[256] = {};
            SQLSMALLINT tableLen = 0;
            // The base table name is optional: a driver that cannot give it leaves ci.table empty.
            // Its length comes back in bytes, hence the division.
            if (ok(SQLColAttributeW(st.h(), SQLUSMALLINT(c), SQL_DESC_BASE_TABLE_NAME, table,
                                    sizeof table, &tableLen, nullptr)))
                ci.table =
                    fromWide(table, qMin<SQLSMALLINT>(tableLen / SQLSMALLINT(sizeof(SQLWCHAR)),
                                                      SQLSMALLINT(std::size(table) - 1)));
            sqlTypes[c - 1] = type;
            rs.columns.push_back(std::move(ci));
        }
        // A statement with no result columns, such as an update run through query, returns the
        // column-less set with no rows.
        if (ncols == 0)
            return rs;
        for (;;) {
            const SQLRETURN rc = SQLFetch(st.h());
            if (rc == SQL_NO_DATA)
                break;
            st.check(rc, sql);
            // Values are read in column order 1 to ncols, the order SQLGetData needs for unbound
            // columns by default.
            QVariant* row = rs.appendRow();
            for (SQLSMALLINT c = 1; c <= ncols; ++c)
                row[c - 1] = fetchValue(st, SQLUSMALLINT(c), sqlTypes[c - 1]);
        }
        return rs;
    }

    // Returns the number of affected rows. It is 0 for SQL_NO_DATA and for drivers that report no
    // count (-1).
    long long execute(const QString& sql, const QVariantList& params) override {
        ensureOpen();
        if (m_readOnly)
            refuseWrite();
        Statement st(m_dbc);
        ParamBuffer buf;
        bindParams(st, params, buf);
        const SQLRETURN rc = SQLExecDirectW(st.h(), wide(sql), SQL_NTS);
        if (rc == SQL_NO_DATA)
            return 0; // a searched update or delete that hit no row
        st.check(rc, sql);
        SQLLEN count = 0;
        if (!ok(SQLRowCount(st.h(), &count)) || count < 0)
            count = 0;
        return count;
    }

    QList<QPair<QString, QString>> tables() const override {
        ensureOpen();
        Statement st(m_dbc);
        const QString types = QStringLiteral("TABLE,VIEW,SYSTEM TABLE");
        // Null catalog, schema and table patterns ask for every table of the listed types.
        st.check(SQLTablesW(st.h(), nullptr, 0, nullptr, 0, nullptr, 0, wide(types), SQL_NTS),
                 QStringLiteral("SQLTables"));
        QList<QPair<QString, QString>> out;
        for (;;) {
            const SQLRETURN rc = SQLFetch(st.h());
            if (rc == SQL_NO_DATA)
                break;
            st.check(rc, QStringLiteral("SQLTables"));
            // Columns 3 and 4 of the SQLTables result are TABLE_NAME and TABLE_TYPE, and both are
            // read as text.
            const QString name = fetchValue(st, 3, SQL_WVARCHAR).toString();
            QString type = fetchValue(st, 4, SQL_WVARCHAR).toString().toUpper();
            // Types are upper-cased, and any type starting with SYSTEM is reported as 'SYSTEM
            // TABLE'. Types other than TABLE and VIEW are skipped.
            if (type.startsWith(u"SYSTEM"))
                type = QStringLiteral("SYSTEM TABLE");
            else if (type != u"TABLE" && type != u"VIEW")
                continue;
            out.append({name, type});
        }
        return out;
    }

    std::vector<ColumnInfo> columns(const QString& table) const override {
        ensureOpen();
        // A plain name goes unquoted so engines that fold letter case find it.
        static const QRegularExpression plain(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
        // Example: Orders goes unquoted, while a name with a space or a leading digit goes through
        // quoteIdentifier.
        const QString name = plain.match(table).hasMatch() ? table : quoteIdentifier(table);
        Statement st(m_dbc);
        // WHERE 1=0 returns no rows but still describes every column.
        const QString sql = QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(name);
        st.check(SQLExecDirectW(st.h(), wide(sql), SQL_NTS), sql);
        SQLSMALLINT ncols = 0;
        st.check(SQLNumResultCols(st.h(), &ncols), sql);
        std::vector<ColumnInfo> out;
        for (SQLSMALLINT c = 1; c <= ncols; ++c) {
            SQLWCHAR colName[512];
            SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            st.check(SQLDescribeColW(st.h(), SQLUSMALLINT(c), colName,
                                     SQLSMALLINT(std::size(colName)), &nameLen, &type, &size,
                                     &digits, &nullable),
                     sql);
            ColumnInfo ci;
            ci.name =
                fromWide(colName, qMin<SQLSMALLINT>(nameLen, SQLSMALLINT(std::size(colName) - 1)));
            const TypeInfo ti = mapSqlType(type, size);
            ci.type = ti.type;
            ci.definedSize = ti.size;
            // Each column is tagged with the table name as passed in, not as the driver would
            // report it.
            ci.table = table;
            out.push_back(std::move(ci));
        }
        return out;
    }

    // Nested levels are savepoints, as on the SQLite side.
    void begin() override {
        ensureOpen();
        // The outer level turns autocommit off, and each inner level opens the savepoint
        // zen_sp<depth before the call>. Example: two begins give autocommit off, then SAVEPOINT
        // zen_sp1, leaving m_depth at 2.
        if (m_depth == 0) {
            if (!ok(SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT,
                                      reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)))
                raiseDiag(SQL_HANDLE_DBC, m_dbc, QStringLiteral("无法开始事务。"));
        } else {
            run(QStringLiteral("SAVEPOINT zen_sp%1").arg(m_depth));
        }
        ++m_depth;
    }

    void commit() override {
        ensureOpen();
        // Throws ErrGeneric when no transaction is open. Example: at depth 2, commit releases
        // zen_sp1 and leaves depth 1; the next commit ends the transaction.
        if (m_depth == 0)
            raise(ErrGeneric, kSource, QStringLiteral("没有活动的事务。"));
        // The depth is lowered before the statement runs, so a failing RELEASE or end still counts
        // this level as closed.
        --m_depth;
        if (m_depth == 0)
            endTran(SQL_COMMIT);
        else
            run(QStringLiteral("RELEASE SAVEPOINT zen_sp%1").arg(m_depth));
    }

    void rollback() override {
        ensureOpen();
        if (m_depth == 0)
            raise(ErrGeneric, kSource, QStringLiteral("没有活动的事务。"));
        --m_depth;
        if (m_depth == 0) {
            endTran(SQL_ROLLBACK);
        } else {
            // Rolling back to a savepoint leaves it open, so it is then released to match the
            // begin that created it.
            run(QStringLiteral("ROLLBACK TO SAVEPOINT zen_sp%1").arg(m_depth));
            run(QStringLiteral("RELEASE SAVEPOINT zen_sp%1").arg(m_depth));
        }
    }

    // Counts this object's begin calls; the driver is not asked.
    bool inTransaction() const override { return m_depth > 0; }

    // Recordset row writes are refused on every ODBC source. refuseWrite never returns, so no
    // value is needed.
    long long insertRow(const QString&, const std::vector<ColumnInfo>&,
                        const std::vector<QVariant>&, const std::vector<bool>&) override {
        refuseWrite();
    }
    void updateRow(const QString&, long long, const std::vector<ColumnInfo>&,
                   const std::vector<QVariant>&, const std::vector<bool>&) override {
        refuseWrite();
    }
    void deleteRow(const QString&, long long) override { refuseWrite(); }
    std::optional<std::vector<QVariant>> readRow(const QString&, long long,
                                                 const std::vector<ColumnInfo>&) override {
        refuseWrite();
    }

private:
    // The message names the label, which is the file path for a Jet file, or the DBMS name when
    // there is no label.
    [[noreturn]] void refuseWrite() const {
        raise(ErrReadOnly, kSource,
              QStringLiteral("数据源“%1”是只读的。").arg(m_label.isEmpty() ? m_dbms : m_label));
    }

    // Query, write, catalog and transaction calls start here and raise ErrClosed once close has
    // run.
    void ensureOpen() const {
        if (!m_connected)
            raise(ErrClosed, kSource, QStringLiteral("连接已关闭。"));
    }

    // Autocommit is switched back on before the result is checked, so the connection leaves
    // manual-commit mode even when the commit or rollback fails.
    void endTran(SQLSMALLINT what) {
        const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_dbc, what);
        SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT,
                          reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        if (!ok(rc))
            raiseDiag(SQL_HANDLE_DBC, m_dbc,
                      what == SQL_COMMIT ? QStringLiteral("提交事务失败。")
                                         : QStringLiteral("回滚事务失败。"));
    }

    // Runs a statement that has no parameters, and any result set is ignored.
    void run(const QString& sql) {
        Statement st(m_dbc);
        st.check(SQLExecDirectW(st.h(), wide(sql), SQL_NTS), sql);
    }

    // Frees the connection before the environment it was allocated from. Handles are nulled, so a
    // second call does nothing.
    void freeHandles() {
        if (m_dbc) {
            SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
            m_dbc = SQL_NULL_HDBC;
        }
        if (m_env) {
            SQLFreeHandle(SQL_HANDLE_ENV, m_env);
            m_env = SQL_NULL_HENV;
        }
    }

    SQLHENV m_env = SQL_NULL_HENV;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
    bool m_connected = false;
    // The nesting level of begin calls, 0 outside any transaction.
    int m_depth = 0;
    bool m_readOnly = false;
    QString m_label;
    QString m_dbms;
};

} // namespace

std::unique_ptr<Backend> openOdbcBackend(const QString& odbcConnectionString) {
    // A general data source, writable and with no label, so its messages name the DBMS.
    return std::make_unique<OdbcBackend>(odbcConnectionString, false, QString());
}

std::unique_ptr<Backend> openJetBackend(const QString& path) {
    // The file is checked before the driver is tried, so a missing file reports ErrFileNotFound
    // with its path rather than a driver error.
    if (!QFileInfo::exists(path))
        raise(ErrFileNotFound, kSource, QStringLiteral("找不到文件 '%1'。").arg(path));
    // The driver as registered; when the driver manager does not know it,
    // its library straight from the usual places.
    QString driver = QStringLiteral("{MDBTools}");
    // odbcDrivers() gives the names the driver manager knows. When MDBTools is absent, the first
    // library found in these folders is named directly in DRIVER=.
    if (!odbcDrivers().contains(QStringLiteral("MDBTools"))) {
        for (const char* dir : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc",
                                "/usr/lib/odbc", "/usr/local/lib/odbc"}) {
            const QString lib = QString::fromLatin1(dir) + QStringLiteral("/libmdbodbc.so");
            if (QFileInfo::exists(lib)) {
                driver = odbcValue(lib);
                break;
            }
        }
    }
    // Both the driver and the path pass through odbcValue before they go into the connection
    // string. The backend opens read-only, with the path as its label.
    const QString text = QStringLiteral("DRIVER=%1;DBQ=%2;").arg(driver, odbcValue(path));
    return std::make_unique<OdbcBackend>(text, true, path);
}

} // namespace platform::db
