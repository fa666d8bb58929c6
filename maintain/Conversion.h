// Conversion of a plan database of an older structure into the structure of
// the empty template: the six plan tables are copied field by field by name
// into a new file made from data.sys, which replaces the target only when
// every table converted. No widgets: messages go through platform/core/Notify.h.
#pragma once

#include "platform/db/Database.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace maintain {

// Where the rows of the source come from: a plan database file (SQLCipher)
// or a legacy Access file through the MDBTools driver, both through the
// database layer.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual QStringList tables() const = 0;
    virtual std::vector<platform::db::ColumnInfo> columns(const QString& table) const = 0;
    // Rows of a table; throws DbError when they cannot be counted.
    virtual long long count(const QString& table) = 0;
    // Every row, values in the order of columns(table); throws DbError.
    virtual void read(const QString& table, const platform::db::RowReader& fn) = 0;
};

class DbRowSource : public RowSource {
public:
    explicit DbRowSource(platform::db::ConnectionPtr conn) : m_conn(std::move(conn)) {}
    QStringList tables() const override;
    std::vector<platform::db::ColumnInfo> columns(const QString& table) const override;
    long long count(const QString& table) override;
    void read(const QString& table, const platform::db::RowReader& fn) override;
    platform::db::Connection& connection() { return *m_conn; }

private:
    QString sqlName(const QString& table) const;
    platform::db::ConnectionPtr m_conn;
};

// 0 other, 1 number, 2 date, 3 memo.
int Field_Kind(platform::db::DataType type);
// 1 with DB_SYSTEM, 0 without it but with DB_SETTED_MINING, -1 neither.
int Test_Source_DB(const QStringList& tables);
// The six tables converted, in order.
QStringList Init_Table_List();

struct ConversionReport {
    bool converted = false; // the target now holds the converted database
    QString failure;        // why the target was left as it was
    QStringList notCarried; // what the converted database does not hold
    long long rows = 0;     // rows written
};

class CKModule {
public:
    explicit CKModule(QString programDir) : m_programDir(std::move(programDir)) {}

    QString Src_Pwd;
    int Src_Kind = -1;

    // Status line ("正在转换[…]..."), progress of the table being copied
    // (false stops the run and leaves the target as it was).
    std::function<void(const QString&)> onStatus;
    std::function<bool(long long done, long long total)> onProgress;
    // Called just before the new file takes the target's place (the source
    // may be the target).
    std::function<void()> releaseSource;
    // Called when the run is over, before its closing messages.
    std::function<void(const ConversionReport&)> onDone;

    // The run from the start button: opens the source with Src_Pwd, tests
    // it, converts and replaces the target. Messages: the refusal of a
    // source that is no plan database, the errors, "转换结束！".
    ConversionReport run(const QString& sourcePath, const QString& targetPath);

    // The conversion itself from an open source; the new file gets the
    // password (empty: none). Shows the row-by-row date messages only.
    ConversionReport convert(RowSource& source, const QString& targetPath, const QString& password);

private:
    // Fills the work file, which was made empty and for the owner only.
    void makeWorkFile(QFile& workFile, const QString& password);
    QString m_programDir;
};

} // namespace maintain
