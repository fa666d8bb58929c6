/*
 * Holds the main window's fixed data and the logic that has no widgets: the command and menu
 * tables behind the toolbar, the caption and version word, the choice of background picture, the
 * mapping of Edit-menu indexes, the zoning checks and texts, the start of the external check tool
 * and the steps run at exit. Zoning state is read from common::App(). The unload steps save the
 * current zoning to the parameter database, which the login's Restore_CurArea reads back at the
 * next start.
 */
#include "shell/MineSetMainLogic.h"

#include "common/InstallSettings.h"

#include "common/AppState.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "shell/LinkParams.h"
#include "shell/Runtime.h"

#include <QDate>
#include <QFileInfo>
#include <QVersionNumber>

#include <iterator>

namespace shell {

using platform::ui::Icon;

namespace {

// The position of each entry matters, because kMenus refers to commands by index into this array.
const CommandInfo kCommands[] = {
    {"NewItem", "区划管理(&D)", false, CommandKind::RecordWindow, 0, true},
    {"SelectItem", "选择区划(&S)", false, CommandKind::Modal, 0, true},
    {"Exit", "退出(&E)", false, CommandKind::Exit, 0, false},
    {"BasicInfo", "附表1 区划基本情况表(&B)", true, CommandKind::Modeless, 0, true},
    {"TKItem", "附表2 已设探矿权基本情况表(&T)", true, CommandKind::RecordWindow, 0, false},
    {"CKItem", "附表3 已设采矿权基本情况表(&C)", true, CommandKind::RecordWindow, 0, true},
    {"NewTItem", "附表4 拟设探矿权基本情况表(&E)", true, CommandKind::RecordWindow, 0, false},
    {"NewCItem", "附表5 拟设采矿权基本情况表(&M)", true, CommandKind::RecordWindow, 0, false},
    {"EXPORT", "当前区划数据上报导出(&E)", true, CommandKind::Modal, 0, false},
    {"IMPORT", "区划数据导入(&I)", false, CommandKind::Import, 0, true},
    {"DIC1", "国家规划矿区(&G)", false, CommandKind::Modal, 1, false},
    {"DIC2", "对国民经济具有重要价值的矿区(&Z)", false, CommandKind::RecordWindow, 2, false},
    {"DIC3", "整装勘查区(&K)", false, CommandKind::Modal, 3, false},
    {"DIC4", "省级重点矿区（勘查区）(&P)", false, CommandKind::RecordWindow, 4, false},
    {"DIC5", "一般矿区（勘查区）(&C)", false, CommandKind::RecordWindow, 5, true},
    {"TOTAL", "区划数据统计(&T)", false, CommandKind::Modal, 0, true},
    {"GIS", "数据转换通用GIS格式(&G)", false, CommandKind::Modal, 0, true},
    {"TEST", "区划数据检查(&D)", true, CommandKind::CheckTool, 0, false},
};

// The first three menus take entries 0 to 2, 3 to 7 and 8 to 17 of kCommands, which covers all 18
// commands. Menus with a count of 0 become plain buttons.
const MenuInfo kMenus[] = {
    {"Management", "区划管理", "新建、打开Zenvora", 0, 3},
    {"REPORT", "区划附表", "设置区划附表", 3, 5},
    {"DATA", "数据维护", "数据上报导出、导入", 8, 10},
    {"SYSSET", "系统设置", "连接外部矿业权数据库", 0, 0},
    {"EXIT", "退出", "退出Zenvora软件", 0, 0},
    {"help", "帮助", "系统帮助信息", 0, 0},
};

} // namespace

const CommandInfo* MineSetMainLogic::commandTable(int* count) {
    *count = int(std::size(kCommands));
    return kCommands;
}

// A linear search by exact key; the first match wins and an unknown key gives nullptr.
const CommandInfo* MineSetMainLogic::command(const QString& key) {
    for (const auto& c : kCommands)
        if (key == QLatin1String(c.key))
            return &c;
    return nullptr;
}

const MenuInfo* MineSetMainLogic::menuTable(int* count) {
    *count = int(std::size(kMenus));
    return kMenus;
}

QString MineSetMainLogic::versionWord(const QString& version) {
    // Missing or non-numeric parts read as 0, so "2.1" becomes V2.1.0.
    const QVersionNumber v = QVersionNumber::fromString(version);
    return QStringLiteral("V%1.%2.%3")
        .arg(v.majorVersion())
        .arg(v.minorVersion())
        .arg(v.microVersion());
}

QString MineSetMainLogic::caption(const QString& version) {
    return QStringLiteral("Zenvora软件 - ") + versionWord(version);
}

int MineSetMainLogic::backgroundIndex(int width, int height) {
    // Width decides the index, except that index 0 also requires a height of at most 600. For
    // example, 800×700 gives 1 and 1024×768 gives 1.
    if (width <= 800 && height <= 600)
        return 0;
    if (width <= 1024)
        return 1;
    if (width <= 1280)
        return 2;
    if (width <= 1440)
        return 3;
    return 4;
}

int MineSetMainLogic::editCommandFor(int index) {
    if (index >= 0 && index <= 2)
        return index + 1;
    if (index >= 4 && index <= 6)
        return index;
    return 0;
}

bool MineSetMainLogic::checkZoning(const QString& key) {
    const CommandInfo* c = command(key);
    // Commands whose zoning flag is off, and keys not found in the table, always pass.
    if (c && c->needsZoning && common::App().Cur_FAQ_UID.isEmpty()) {
        platform::ui::info(QStringLiteral("请先在区划管理中选择区划！"), QStringLiteral("提示"));
        return false;
    }
    return true;
}

QStringList MineSetMainLogic::checkToolArguments(const QString& version) {
    // The arguments are the tool access word, the version word and the current zoning uid, in that
    // order.
    return {common::Tool_Access_Word(), versionWord(version), common::App().Cur_FAQ_UID};
}

bool MineSetMainLogic::startCheckTool(const QString& version) {
    // Each failure shows its own message and returns false without starting anything.
    if (!checkZoning(QStringLiteral("TEST")))
        return false;
    const QString exe = programFile(QStringLiteral("Tralvik"));
    if (!QFileInfo(exe).isFile()) {
        platform::ui::critical(QStringLiteral("没有找到Tralvik软件..."), QStringLiteral("错误"));
        return false;
    }
    if (common::Tool_Access_Word().isEmpty()) {
        platform::ui::critical(
            QStringLiteral("安装设置文件 install.ini 中缺少有效的工具访问字，不能启动Tralvik。"),
            QStringLiteral("错误"));
        return false;
    }
    // The password, when there is one, goes to the tool's standard input:
    // a command line can be read by every local user.
    return startDetached(exe, checkToolArguments(version), common::App().Login_Password);
}

QString MineSetMainLogic::zoningPanelText() {
    const auto& app = common::App();
    return app.Cur_FAQ_UID.isEmpty()
               ? QStringLiteral("当前区划名称：未选定")
               : QStringLiteral("当前区划名称：【") + app.Cur_Area_Name + QStringLiteral("】");
}

QStringList MineSetMainLogic::statusTexts() {
    const auto& app = common::App();
    // Gives the four panel texts in panel order: authority code and name, zoning, database path,
    // and today's date as yyyy-MM-dd.
    return {app.Gov_Code + QLatin1Char(' ') + app.Gov_Name, zoningPanelText(), app.DB_Path,
            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))};
}

void MineSetMainLogic::storeCurrentZoning() {
    auto& app = common::App();
    // Without an open parameter connection, nothing is stored.
    if (!app.Para_Conn || !app.Para_Conn->isOpen())
        return;
    platform::db::Recordset rs;
    rs.open(QStringLiteral("select * from 系统参数表"), app.Para_Conn,
            platform::db::CursorType::Keyset, platform::db::LockType::Optimistic);
    // An empty table gets a new row; otherwise the first row is overwritten, so a single stored
    // value is kept.
    if (rs.eof())
        rs.addNew();
    rs.field(QStringLiteral("参数1")).setValue(app.Cur_FAQ_UID);
    rs.update();
    rs.close();
}

void MineSetMainLogic::unloadSteps() {
    try {
        // A database error while storing is shown but does not stop the release, cleanup and close
        // steps that follow.
        storeCurrentZoning();
    } catch (const platform::db::DbError& e) {
        platform::ui::msgBox(e.error().boxText(), Icon::None, QStringLiteral("Error"));
    }
    Release_Links();
    removeScratchDir();
    closeAllConnections();
}

} // namespace shell
