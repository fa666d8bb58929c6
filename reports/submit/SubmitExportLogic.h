// The submission database: a copy of the empty plan-database template that
// holds the rows of one zoning, copied column by column by position. Built
// in a private temporary folder, then put beside the chosen file and
// renamed onto it, so that the chosen name never shows a half-written
// database and a failure leaves an existing file as it was.
#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace reports {

// The seven tables of a submission database, in the order they are filled.
const QStringList& submitTables();

// Copies a finished file under its name: written beside it, then renamed.
// Empty when done, otherwise the reason.
QString publishFile(const QString& from, const QString& to);

// Removes what killed exports left in the temporary folder; every export
// does so first, the main program also when it starts.
void removeExportLeftovers();

struct ExportOutcome {
    bool done = false;           // the file stands under the chosen name
    bool stopped = false;        // the user stopped the export
    QString failure;             // what went wrong, said to the user
    std::vector<long long> rows; // rows written per table of submitTables()
};

class SubmitExport {
public:
    // `work`: the working plan database; `templatePath`: data.sys.
    SubmitExport(platform::db::Connection& work, QString templatePath);

    // Rows copied so far and the rows to copy; false stops the export.
    std::function<bool(long long done, long long total)> onProgress;

    // The whole export of zoning `faqUid` to `target`.
    ExportOutcome exportTo(const QString& faqUid, const QString& target);

    // Build_Submit_DB: fills an open copy of the template with the zoning's
    // rows, all in one transaction of `file`. Throws DbError on any error,
    // naming the table; the transaction is then rolled back.
    std::vector<long long> Build_Submit_DB(platform::db::Connection& file, const QString& faqUid);

private:
    struct Stopped {};
    long long Copy_Table_Rows(const QString& table, platform::db::Connection& target,
                              const QString& where, const QVariantList& params);

    platform::db::Connection& m_work;
    QString m_template;
    QString Export_DQ_UID;
    long long m_done = 0;
    long long m_total = 0;
};

} // namespace reports
