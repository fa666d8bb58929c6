/*
 * Checks the two database paths typed in the window before a conversion, and completes them. An
 * empty path or a missing source is refused with a warning through the platform notifier. A path
 * without the database extension gets one added.
 */
#include "maintain/MaintenLogic.h"

#include "checktool/data/CheckData.h"
#include "platform/core/Notify.h"

#include <QDir>
#include <QFileInfo>

namespace maintain {

using platform::core::Icon;

namespace {

// The name with ".mdb" added; an existing file whose ending differs only in
// letter case (x.MDB, x.Mdb) is the one meant, so that name is taken.
QString withDatabaseExtension(const QString& typed) {
    const QString plain = typed + QStringLiteral(".mdb");
    if (QFileInfo::exists(plain))
        return plain;
    const QFileInfo fi(plain);
    const QString base = QFileInfo(typed).fileName();
    // For "D:/plan", with no "D:/plan.mdb" but a file "plan.MDB" in D:/, the name returned is
    // "D:/plan.MDB"; the length test keeps "plan2.mdb" from matching.
    for (const QString& name : fi.dir().entryList(QDir::Files | QDir::Hidden))
        if (name.size() == base.size() + 4 && name.startsWith(base) &&
            name.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
            return typed + name.right(4);
    return plain;
}

} // namespace

QString commandLinePath(const QStringList& arguments) {
    // Arguments split at spaces are joined back, so "my" and "plan.mdb" give "my plan.mdb".
    return arguments.join(QLatin1Char(' ')).trimmed();
}

bool Check_Input(QString& source, QString& target) {
    if (source.trimmed().isEmpty() || target.trimmed().isEmpty()) {
        platform::core::notify(QStringLiteral("请先输入源、目标数据库名称..."), Icon::Warning,
                               QStringLiteral("错误"));
        return false;
    }
    for (QString* s : {&source, &target})
        if (!s->toUpper().contains(QLatin1String(".MDB")))
            *s = withDatabaseExtension(*s);
    if (!checktool::Is_File_Exist(source)) {
        platform::core::notify(QStringLiteral("源数据库名称不存在..."), Icon::Warning,
                               QStringLiteral("错误"));
        return false;
    }
    return true;
}

} // namespace maintain
