/*
 * Holds what the import dialog needs without widgets. load turns the chosen file into a source,
 * joining a multi-disk set through m_join when there is one. mergeNow hands that source to
 * SubmitImport, together with the working database's version and the shared onProgress, and then
 * releases any joined file. tellOutcome turns the result into messages, and runImport is mergeNow
 * followed by tellOutcome.
 */
#include "reports/submit/DbImportLogic.h"

#include "common/Runtime.h"
#include "platform/core/Notify.h"

#include <QDir>
#include <QFileInfo>

namespace reports {

using platform::core::Icon;

DbImportLogic::DbImportLogic(platform::db::Connection& work, QString workVersion,
                             QString programDir, QString workPath)
    : m_work(work), m_version(std::move(workVersion)), m_programDir(std::move(programDir)),
      m_workPath(std::move(workPath)) {}

QString DbImportLogic::animationPath() const {
    return QDir(m_programDir).filePath(QStringLiteral("FILECOPY.AVI"));
}

int DbImportLogic::load(const QString& chosen) {
    if (chosen.isEmpty())
        return 0;
    // The merge's animation file is required before anything is joined, so a missing file refuses
    // the import with 0.
    if (!QFileInfo(animationPath()).isFile()) {
        platform::core::notify(QStringLiteral("缺少系统文件 FILECOPY.AVI！"), Icon::None,
                               QStringLiteral("Zenvora"));
        return 0;
    }
    m_chosen = chosen;
    m_source = m_join.Join_Disk_Set(chosen);
    // Join_Disk_Set gives the chosen path itself for a single file, the joined file for a set, and
    // "" when the set is abandoned, which gives 0.
    return m_source.isEmpty() ? 0 : 1;
}

ImportOutcome DbImportLogic::runImport(bool overwriteSame) {
    const ImportOutcome out = mergeNow(overwriteSame);
    tellOutcome(out);
    return out;
}

ImportOutcome DbImportLogic::mergeNow(bool overwriteSame) {
    QString version = m_version;
    // When no version was passed in, it comes from the first DB_SYSTEM row in rowid order.
    if (version.isEmpty())
        version = common::CStr(
            m_work.scalar(QStringLiteral("select NA_DB_Ver from DB_SYSTEM order by rowid")));
    SubmitImport merge(m_work, version);
    merge.Overwrite_Same = overwriteSame;
    merge.onProgress = onProgress;
    const ImportOutcome out = merge.Import_Submit_DB(m_source);
    // A joined set is not needed past its merge.
    m_join.release();
    return out;
}

void DbImportLogic::tellOutcome(const ImportOutcome& out) {
    switch (out.status) {
    // Done shows two messages, first the end and then the counts. The other statuses show
    // out.message, as critical for Structure and Failed and as information for Stopped.
    case ImportOutcome::Status::Done:
        platform::core::notify(QStringLiteral("数据库导入结束!"), Icon::Information,
                               QStringLiteral("提示"));
        platform::core::notify(SubmitImport::summaryText(out.counts), Icon::Information,
                               QStringLiteral("提示"));
        break;
    case ImportOutcome::Status::Structure:
        platform::core::notify(out.message, Icon::Critical, QStringLiteral("错误"));
        break;
    case ImportOutcome::Status::Stopped:
        platform::core::notify(out.message, Icon::Information, QStringLiteral("提示"));
        break;
    case ImportOutcome::Status::Failed:
        platform::core::notify(out.message, Icon::Critical, QStringLiteral("错误"));
        break;
    }
}

} // namespace reports
