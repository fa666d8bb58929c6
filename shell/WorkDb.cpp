/*
 * Compares the working database's DB_SYSTEM row with the template data.sys in the program folder.
 * Check_DB_Version opens a scratch copy of the template and reads the working marks from
 * Main_Conn. It returns early for a missing table, a missing row or a foreign mark, then updates
 * or warns about the application mark, and finally compares the two structure numbers.
 */
#include "shell/WorkDb.h"

#include "common/AppState.h"
#include "common/RecordHelpers.h"
#include "common/Runtime.h"
#include "platform/ui/MessageBox.h"
#include "shell/Runtime.h"

#include <QDir>
#include <QFile>

namespace shell {

using platform::db::Connection;
using platform::db::CursorType;
using platform::db::LockType;
using platform::db::Recordset;

double structureNumber(const QString& mark) {
    // mid(6) skips the six-letter prefix without checking it: 'NRVSET3.5' hands '3.5' to Val.
    return common::Val(mark.mid(6));
}

bool hasTable(Connection& conn, const QString& name) {
    return common::Table_Exists(name, conn);
}

int Check_DB_Version() {
    auto& app = common::App();
    const QString templatePath = QDir(app.Program_Dir).filePath(QStringLiteral("data.sys"));
    const QString copyPath = scratchFile(QStringLiteral("NRVSETPELLUND.MDB"));
    // QFile::copy does not overwrite, so a copy left by an earlier run is removed first.
    QFile::remove(copyPath);
    if (!QFile::copy(templatePath, copyPath))
        throw platform::db::DbError(
            platform::db::Error{platform::db::ErrFileNotFound, QStringLiteral("Zenvora"),
                                QStringLiteral("找不到模板数据库文件 data.sys。")});
    // The copy is given owner read and write, whatever permissions data.sys carries.
    QFile::setPermissions(copyPath, QFile::ReadOwner | QFile::WriteOwner);
    auto tmpl = Connection::create();
    tmpl->openFile(copyPath, QString(), true);

    Connection& work = *app.Main_Conn;
    if (!hasTable(work, QStringLiteral("DB_SYSTEM")))
        return VersionNoTable;

    QString workMark, appMark;
    {
        Recordset rs;
        rs.open(QStringLiteral("select * from DB_SYSTEM"), work, CursorType::Static,
                LockType::ReadOnly);
        if (rs.eof())
            return VersionNoRow;
        workMark = rs.text(QStringLiteral("NA_DB_Ver"));
        appMark = rs.text(QStringLiteral("NA_APP_Ver"));
        rs.close();
    }
    if (!workMark.startsWith(QLatin1String("NRVSET"), Qt::CaseSensitive))
        return VersionBadMark;

    // The marks compare as text, character by character: a stored '1.9.0' sorts below '2.0.0' and
    // is raised to it.
    const int cmp = QString::compare(appMark, QLatin1String(kAppMark), Qt::CaseSensitive);
    if (cmp < 0) {
        work.execute(QStringLiteral("UPDATE DB_SYSTEM SET NA_APP_Ver = ?"),
                     {QString::fromLatin1(kAppMark)});
    } else if (cmp > 0) {
        platform::ui::msgBox(
            QStringLiteral("Zenvora软件需要升级！\n\r请及时从Varnholt网站下载最新升级程序..."),
            platform::ui::Icon::Warning, QStringLiteral("信息提示"));
    }

    QString templateMark;
    {
        Recordset rs;
        rs.open(QStringLiteral("select * from DB_SYSTEM"), *tmpl, CursorType::Static,
                LockType::ReadOnly);
        if (rs.eof())
            throw platform::db::DbError(
                platform::db::Error{platform::db::ErrNoCurrentRow, QStringLiteral("Zenvora"),
                                    QStringLiteral("模板数据库 data.sys 缺少系统参数记录。")});
        templateMark = rs.text(QStringLiteral("NA_DB_Ver"));
    }
    tmpl->close();

    const double mine = structureNumber(workMark);
    const double theirs = structureNumber(templateMark);
    if (mine == theirs)
        return VersionEqual;
    // Example: a working mark NRVSET3 against a template mark NRVSET4 gives 3 < 4, so the result
    // is VersionOlder.
    return theirs > mine ? VersionOlder : VersionNewer;
}

} // namespace shell
