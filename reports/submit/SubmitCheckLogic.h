// The data-completeness check before a submission export: the fields the
// attached tables 1 to 5 need, filled and plausible, over the zoning's row
// and its rights. Only the main group decides about the export; warnings
// and reserve findings never block it.
#pragma once

#include "platform/db/Database.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace reports {

struct CheckOutcome {
    bool mainClean = false; // nothing in the main group: the export may go on
    QString report;         // the report's text, "" when nothing was found
};

class SubmitCheck {
public:
    SubmitCheck(platform::db::Connection& work, platform::db::Connection* dict, QString faqUid,
                QString areaType, QString controlCodes);

    // Block (1 to 10) being checked and the number of blocks; false stops.
    std::function<bool(int block, int blocks)> onProgress;

    // Check_Submit_Data without the file: the findings. Throws DbError on a
    // database error (a column missing from a table, say); unset when stopped.
    std::optional<CheckOutcome> run();

    // Get_Reserve_Flags: "10", "01", "11", "00" from the units of the
    // mineral in 储量单位词表, "" when the code has no row.
    QString Get_Reserve_Flags(const QString& code);

private:
    platform::db::Connection& m_work;
    platform::db::Connection* m_dict;
    QString m_faq;
    QString m_areaType;
    QString m_controlCodes;
    QHash<QString, QString> m_flags;
};

// The report file: the text and CR LF in GBK, lines ended by CR LF; an empty
// text leaves the file empty. "" on success, else what went wrong.
QString writeCheckReport(const QString& path, const QString& text);

} // namespace reports
