// The merge of a submission database into the working plan database: the
// source's structure is checked first (structure version, tables and their
// columns by position), then the rows of six tables are added or, when
// asked, overwrite the rows of the same key. Rights are stored through the
// one right writer; the whole merge is one transaction, so a failure or a
// stop leaves the working database as it was.
#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace reports {

// The six tables merged, in the order of the merge and of the summary.
const QStringList& importTables();

struct ImportOutcome {
    enum class Status { Done, Structure, Failed, Stopped };
    Status status = Status::Failed;
    QString message;               // what is wrong, when not done
    std::vector<long long> counts; // rows written per table of importTables()
};

class SubmitImport {
public:
    // `work`: the working plan database; `workVersion`: its NA_DB_Ver.
    SubmitImport(platform::db::Connection& work, QString workVersion);

    // Rows whose key the working database already holds are overwritten.
    bool Overwrite_Same = false;
    // Index of the table being merged, its source rows done and in all;
    // false stops the merge.
    std::function<bool(int table, long long done, long long total)> onProgress;

    ImportOutcome Import_Submit_DB(const QString& path);

    // The summary: "数据库导入完成！" and one line per table.
    static QString summaryText(const std::vector<long long>& counts);

private:
    struct Stopped {};
    struct Layout; // how the columns of one table are copied
    QString checkStructure(platform::db::Connection& src, std::vector<Layout>& layouts) const;
    long long mergePlain(platform::db::Connection& src, int t, const Layout& lay);
    long long mergeRights(platform::db::Connection& src, int t, const Layout& lay);
    bool progress(int t, long long done, long long total) const;

    platform::db::Connection& m_work;
    QString m_version;
};

} // namespace reports
