// What the export dialog decides without widgets: its button states, the
// completeness check with its report file, and the export with its
// questions and messages.
#pragma once

#include "platform/db/Database.h"
#include "reports/submit/SubmitExportLogic.h"

#include <QString>

#include <functional>

namespace reports {

struct ExportInputs {
    platform::db::Connection* work = nullptr; // the working plan database
    platform::db::Connection* dict = nullptr; // dict.sys (储量单位词表)
    QString programDir;
    QString workPath; // the working database's file: never an export target
    QString faqUid, areaName, areaType, controlCodes;
};

class DbExportLogic {
public:
    explicit DbExportLogic(ExportInputs in);

    // Label2's hint.
    QString hint() const;
    QString areaName() const { return m_in.areaName; }
    // The report file of the check, in the program folder.
    QString reportPath() const;

    QString path() const { return m_path; }
    bool exportEnabled() const { return m_exportEnabled; }
    bool checkEnabled() const { return m_checkEnabled; }

    // A path chosen in the save dialog: the check is needed again.
    void pathChosen(const QString& path);

    // Progress of the check (block of blocks) and of the export (rows of
    // rows); false stops.
    std::function<bool(int, int)> checkProgress;
    std::function<bool(long long, long long)> exportProgress;

    // Check_Submit_Data: the report file written; the export enabled when
    // the main group found nothing. The report's path when it is to be shown
    // (it has findings), else "".
    QString Check_Submit_Data();
    // The export (button 导出) in its three steps: the path's tests and the
    // question; the export itself; its message. runExport does all three;
    // false when the focus belongs back on the path.
    enum class Ask { Go, Stop, FocusPath };
    Ask askExport();
    ExportOutcome exportNow();
    void tellOutcome(const ExportOutcome& out);
    bool runExport();

private:
    ExportInputs m_in;
    QString m_path;
    bool m_exportEnabled = false;
    bool m_checkEnabled = false;
};

} // namespace reports
