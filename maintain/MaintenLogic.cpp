#include "maintain/MaintenLogic.h"

#include "checktool/data/CheckData.h"
#include "platform/core/Notify.h"

namespace maintain {

using platform::core::Icon;

QString commandLinePath(const QStringList& arguments) {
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
            s->append(QStringLiteral(".MDB"));
    if (!checktool::Is_File_Exist(source)) {
        platform::core::notify(QStringLiteral("源数据库名称不存在..."), Icon::Warning,
                               QStringLiteral("错误"));
        return false;
    }
    return true;
}

} // namespace maintain
