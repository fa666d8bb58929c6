// What the import dialog decides without widgets: the source after the
// file choice (a multi-disk set joined first), and the merge with its
// messages. The joined file of a set goes when the merge is over.
#pragma once

#include "platform/db/Database.h"
#include "reports/submit/DiskSetLogic.h"
#include "reports/submit/SubmitImportLogic.h"

#include <QString>

#include <functional>

namespace reports {

class DbImportLogic {
public:
    // `workVersion` empty: read from the working database's DB_SYSTEM.
    DbImportLogic(platform::db::Connection& work, QString workVersion, QString programDir,
                  QString workPath);

    // Form_Load after the file choice ("" when cancelled): 1 when the dialog
    // is to be shown, 0 when not (Dlg_Return).
    int load(const QString& chosen);

    QString sourceLabel() const { return m_chosen; }
    QString targetLabel() const { return m_workPath; }
    QString Import_Source() const { return m_source; }
    QString animationPath() const;

    std::function<bool(int table, long long done, long long total)> onProgress;

    // The merge (the joined file of a set removed after it), then its
    // messages; runImport does both.
    ImportOutcome mergeNow(bool overwriteSame);
    static void tellOutcome(const ImportOutcome& out);
    ImportOutcome runImport(bool overwriteSame);

    DiskSetJoin& diskSet() { return m_join; }

private:
    platform::db::Connection& m_work;
    QString m_version;
    QString m_programDir;
    QString m_workPath;
    QString m_chosen;
    QString m_source;
    DiskSetJoin m_join;
};

} // namespace reports
