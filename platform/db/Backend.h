// Engine side of the database layer. A connection owns one backend; the
// recordset works on the materialised results the backend hands back.
#pragma once

#include "platform/db/Database.h"

#include <QPair>

#include <algorithm>
#include <memory>
#include <optional>

namespace platform::db {

struct ResultSet {
    std::vector<ColumnInfo> columns;
    int rowCount = 0;
    // The values of the rows read, columns.size() per row, in blocks of
    // kBlockRows rows: neither an allocation per row nor one block that is
    // copied whenever it grows.
    static constexpr size_t kBlockRows = 256;
    std::vector<std::unique_ptr<QVariant[]>> blocks;
    int stored = 0;
    QVariant* row(int r) {
        return blocks[size_t(r) / kBlockRows].get() + size_t(r) % kBlockRows * columns.size();
    }
    const QVariant* row(int r) const {
        return blocks[size_t(r) / kBlockRows].get() + size_t(r) % kBlockRows * columns.size();
    }
    // Room for one more row read, after the columns are known.
    QVariant* appendRow() {
        if (size_t(stored) % kBlockRows == 0)
            blocks.push_back(
                std::make_unique<QVariant[]>(kBlockRows * std::max<size_t>(columns.size(), 1)));
        ++rowCount;
        return row(stored++);
    }
    // Row ids of the base table when the query was made updatable.
    std::vector<long long> rowIds;
    QString baseTable; // set when rowIds are filled
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool isReadOnly() const = 0;
    virtual bool isOdbc() const = 0;
    virtual QString filePath() const = 0;
    virtual QString dbmsName() const = 0;

    // Runs a query and materialises every row. When updatable is true and
    // the statement reads one base table, rowIds and baseTable are filled.
    virtual ResultSet query(const QString& sql, const QVariantList& params, bool updatable) = 0;
    virtual long long execute(const QString& sql, const QVariantList& params) = 0;
    // Hands each row to fn as it is read; nothing is kept.
    virtual void forEachRow(const QString& sql, const QVariantList& params, const RowReader& fn) {
        const ResultSet rs = query(sql, params, false);
        for (int r = 0; r < rs.rowCount; ++r)
            fn(rs.row(r), int(rs.columns.size()));
    }

    // (name, type) pairs; type is "TABLE", "VIEW" or "SYSTEM TABLE".
    virtual QList<QPair<QString, QString>> tables() const = 0;
    virtual std::vector<ColumnInfo> columns(const QString& table) const = 0;

    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // The engine's own view: false once it has ended a transaction by
    // itself (an SQLite file that ran out of room rolls back on its own).
    virtual bool inTransaction() const = 0;
    // Reads every page's structure; throws ErrCorrupt when the file is damaged.
    virtual void checkIntegrity() {}

    // Row writes of updatable recordsets. Values are given per column index
    // of `cols`; insertRow returns the new row id.
    virtual long long insertRow(const QString& table, const std::vector<ColumnInfo>& cols,
                                const std::vector<QVariant>& values,
                                const std::vector<bool>& assigned) = 0;
    virtual void updateRow(const QString& table, long long rowId,
                           const std::vector<ColumnInfo>& cols, const std::vector<QVariant>& values,
                           const std::vector<bool>& assigned) = 0;
    virtual void deleteRow(const QString& table, long long rowId) = 0;
    // True when some column of the table has a default value.
    virtual bool hasDefaults(const QString& table) {
        Q_UNUSED(table);
        return false;
    }
    // Re-reads one row after insert/update so defaults and conversions show.
    virtual std::optional<std::vector<QVariant>> readRow(const QString& table, long long rowId,
                                                         const std::vector<ColumnInfo>& cols) = 0;
};

std::unique_ptr<Backend> openSqliteBackend(const QString& path, const QString& password,
                                           bool readOnly);
std::unique_ptr<Backend> openOdbcBackend(const QString& odbcConnectionString);
// A legacy Jet file, read-only through the MDBTools ODBC driver.
std::unique_ptr<Backend> openJetBackend(const QString& path);
std::unique_ptr<Backend> createSqliteBackend(const QString& path, const QString& password);

// Maps a declared column type ("VARCHAR(50)", "DOUBLE", ...) to the ADO code
// and defined size.
void typeFromDeclared(const QString& declared, DataType& type, int& size);

[[noreturn]] void raise(int number, const QString& source, const QString& description);

} // namespace platform::db
