/*
 * Holds the path rules for the login database dialog, with the global DB_Path as both source and
 * destination. Form_Load reads DB_Path and the two click handlers revise Text2. cmdOK_Click writes
 * DB_Path only after the path is accepted and the file exists or has just been created.
 */
#include "shell/SetODBCLogic.h"

#include "common/AppState.h"
#include "platform/ui/MessageBox.h"
#include "shell/DbFileRules.h"

#include <QFileInfo>

namespace shell {

using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;

void SetODBCLogic::Form_Load() {
    Text2 = common::App().DB_Path;
}

void SetODBCLogic::Command3_Click(const QString& chosen) {
    if (chosen.isEmpty())
        return;
    if (QFileInfo(chosen).isFile()) {
        Text2 = chosen;
        return;
    }
    // Answering No clears the box; Yes followed by a failed creation leaves the previous text.
    if (platform::ui::msgBox(QStringLiteral("数据库文件不存在！是否创立新的数据库?"),
                             Icon::Information, QStringLiteral("提示"),
                             Buttons::YesNo) == Answer::Yes) {
        if (createFromTemplate(chosen))
            Text2 = chosen;
    } else {
        Text2.clear();
    }
}

bool SetODBCLogic::cmdOK_Click() {
    // On success Text2 is replaced by the accepted form of the path before the existence test
    // runs.
    const auto path = acceptedDbPath(Text2, 1);
    if (!path) {
        platform::ui::msgBox(
            QStringLiteral("非法文件名格式或文件路径不存在！\n\r请指定数据库文件的全路径名！"),
            Icon::Information, QStringLiteral("Zenvora"));
        return false;
    }
    Text2 = *path;
    if (!QFileInfo(Text2).isFile()) {
        if (platform::ui::msgBox(QStringLiteral("数据库文件不存在！是否创立新的采矿数据库?"),
                                 Icon::Information, QStringLiteral("提示"),
                                 Buttons::YesNo) != Answer::Yes)
            return false;
        if (!createFromTemplate(Text2)) {
            platform::ui::msgBox(QStringLiteral("文件路径错！"), Icon::None,
                                 QStringLiteral("Zenvora"));
            return false;
        }
    }
    common::App().DB_Path = Text2;
    return true;
}

} // namespace shell
