/*
 * Backs the system settings dialog with plain fields that the form mirrors. Writes to the global
 * Ext_Link table happen in cmdOK_Click, testLink, Apply_SysParm and accept. Form_Load copies both
 * links and the background picture into link[] and TextMap, then fills the ODBC lists. The link
 * page edits one link at a time, chosen by Link_Kind, and its OK stores the source in Ext_Link at
 * once and tests it. accept checks that every allowed link passed its test with the current
 * credentials, then applies and saves; cancel calls Get_LinkParm.
 */
#include "shell/SysParmSetLogic.h"

#include "common/AppState.h"
#include "platform/db/OdbcCatalog.h"
#include "platform/ui/MessageBox.h"
#include "shell/DbFileRules.h"
#include "shell/LinkParams.h"

#include <QFileInfo>

namespace shell {

using platform::ui::Icon;

void SysParmSetLogic::Form_Load() {
    Show_LinkParm();
}

void SysParmSetLogic::Show_LinkParm() {
    auto& app = common::App();
    TextMap = app.Back_Picture;
    for (int k = 0; k < 2; ++k) {
        const auto& l = app.Ext_Link[k];
        link[k].checked = l.Allow;
        link[k].user = l.User;
        link[k].password = l.Password;
        // The rlab text doubles as the pass flag: Check_LinkTest, Apply_SysParm and accept compare
        // it with kPassed.
        link[k].rlab = QString::fromUtf8(l.Connected ? kPassed : kNotPassed);
    }
    Fill_ODBCList();
}

void SysParmSetLogic::Fill_ODBCList() {
    dsnList.clear();
    driverList.clear();
    driverIndex = -1;
    // A failing driver manager leaves its list empty instead of stopping the dialog. The test
    // hooks replace the driver manager when they are set.
    try {
        dsnList = listDataSources ? listDataSources() : platform::db::odbcDataSources();
    } catch (...) {
    }
    try {
        driverList = listDrivers ? listDrivers() : platform::db::odbcDrivers();
    } catch (...) {
    }
    const QString& wanted = common::App().ODBC_Driver;
    // driverIndex stays -1 when no driver is configured or the configured one is no longer listed,
    // and cmdOK_Click then refuses the data-source option.
    if (!wanted.isEmpty())
        driverIndex = int(driverList.indexOf(wanted));
}

void SysParmSetLogic::Check2_Click(int k, bool checked) {
    link[k].checked = checked;
    // Unchecking drops a passed test, so ticking the box again needs a new test.
    if (!checked)
        link[k].rlab = QString::fromUtf8(kNotPassed);
}

void SysParmSetLogic::openLinkPage(int k) {
    Link_Kind = k;
    Show_LinkPage();
    pageVisible = true;
    pageTitle = QStringLiteral("设置数据库连接 - ") +
                (k == 0 ? QStringLiteral("采矿权") : QStringLiteral("探矿权"));
}

void SysParmSetLogic::Show_LinkPage() {
    const auto& l = common::App().Ext_Link[Link_Kind];
    // The data-source case clears the file box; in the file case dsnText keeps whatever text it
    // had.
    if (!l.Is_ODBC) {
        option = 1;
        Text4 = l.Source;
    } else {
        option = 0;
        dsnText = l.Source;
        Text4.clear();
    }
}

void SysParmSetLogic::Option1_Click(int index) {
    option = index;
}

void SysParmSetLogic::Command3_Click(const QString& chosen) {
    if (chosen.isEmpty())
        return;
    if (QFileInfo(chosen).isFile()) {
        Text4 = chosen;
    } else {
        platform::ui::info(QStringLiteral("数据库文件不存在..."), QStringLiteral("提示"));
        Text4.clear();
    }
}

bool SysParmSetLogic::cmdOK_Click() {
    auto& l = common::App().Ext_Link[Link_Kind];
    if (option == 0) {
        if (driverIndex < 0 || driverIndex >= driverList.size()) {
            platform::ui::msgBox(QStringLiteral("请在设置中选择ODBC数据驱动程序..."), Icon::Warning,
                                 QStringLiteral("提示"));
            return false;
        }
        // The driver name alone decides between Link_Mode 2 and 1; the file option always sets 3.
        l.Link_Mode =
            driverList.at(driverIndex).toUpper().contains(QLatin1String("ORACLE")) ? 2 : 1;
        l.Is_ODBC = true;
        l.Source = dsnText;
    } else {
        const auto path = acceptedDbPath(Text4, 5);
        if (!path) {
            platform::ui::info(
                QStringLiteral("非法文件名格式或文件路径不存在！\n\r请指定数据库文件的全路径名！"),
                QStringLiteral("提示"));
            return false;
        }
        Text4 = *path;
        if (!QFileInfo(Text4).isFile()) {
            platform::ui::info(QStringLiteral("数据库文件不存在..."), QStringLiteral("提示"));
            return false;
        }
        l.Source = Text4;
        l.Link_Mode = 3;
        l.Is_ODBC = false;
    }
    link[Link_Kind].rlab = QString::fromUtf8(kNotPassed);
    pageVisible = false;
    // The new source is tested at once, so the row shows whether it opens.
    link[Link_Kind].rlab = QString::fromUtf8(Open_LinkDB(Link_Kind) ? kPassed : kNotPassed);
    return true;
}

void SysParmSetLogic::cmdCancel_Click() {
    pageVisible = false;
}

void SysParmSetLogic::testLink(int k) {
    Link_Kind = k;
    auto& l = common::App().Ext_Link[k];
    // The boxes' credentials are written into the link before the test, and accept later compares
    // the boxes against them.
    l.User = link[k].user;
    l.Password = link[k].password;
    link[k].rlab = QString::fromUtf8(Open_LinkDB(k) ? kPassed : kNotPassed);
}

void SysParmSetLogic::Command2_Click(const QString& chosen) {
    if (chosen.isEmpty())
        return;
    if (QFileInfo(chosen).isFile()) {
        TextMap = chosen;
    } else {
        platform::ui::info(QStringLiteral("图片文件不存在..."), QStringLiteral("提示"));
        TextMap.clear();
    }
}

bool SysParmSetLogic::Check_LinkTest() {
    for (int k = 0; k < 2; ++k) {
        if (link[k].checked && link[k].rlab != QString::fromUtf8(kPassed)) {
            platform::ui::msgBox(QStringLiteral("选择连接外部数据源,必须通过测试..."),
                                 Icon::Warning, QStringLiteral("错误"));
            return false;
        }
    }
    return true;
}

void SysParmSetLogic::Apply_SysParm() {
    auto& app = common::App();
    app.Back_Picture = TextMap;
    for (int k = 0; k < 2; ++k) {
        auto& l = app.Ext_Link[k];
        l.Allow = link[k].checked;
        if (!l.Allow) {
            l.Connected = false;
            continue;
        }
        l.User = link[k].user;
        l.Password = link[k].password;
        l.Connected = link[k].rlab == QString::fromUtf8(kPassed);
    }
    // A picture path that is not an existing file is passed on as empty.
    if (applyBackground)
        applyBackground(QFileInfo(app.Back_Picture).isFile() ? app.Back_Picture : QString());
}

bool SysParmSetLogic::accept() {
    // A test passed with other credentials than the boxes now hold says
    // nothing about these: the link has to be tested again.
    for (int k = 0; k < 2; ++k) {
        const auto& l = common::App().Ext_Link[k];
        // Example: the link was tested as user a, then the box was changed to b. Since b differs
        // from the stored a, the link counts as untested and Check_LinkTest refuses.
        if (link[k].checked && (link[k].user != l.User || link[k].password != l.Password))
            link[k].rlab = QString::fromUtf8(kNotPassed);
    }
    if (!Check_LinkTest())
        return false;
    Apply_SysParm();
    auto& app = common::App();
    // A link switched off is not used by any window from now on.
    for (auto& l : app.Ext_Link) {
        if (!l.Allow && l.Conn) {
            try {
                l.Conn->close();
            } catch (...) {
            }
            l.Conn.reset();
        }
    }
    // Saving comes after the state is applied, so when a save error keeps the dialog open, the new
    // values are already in the app state.
    try {
        Save_LinkParm();
    } catch (const platform::db::DbError& e) {
        platform::ui::msgBox(e.error().boxText(), Icon::None, QStringLiteral("Error"));
        return false;
    } catch (const std::exception& e) {
        platform::ui::critical(QString::fromLocal8Bit(e.what()), QStringLiteral("错误"));
        return false;
    }
    app.Dlg_Return = 1;
    return true;
}

void SysParmSetLogic::cancel() {
    // Only a DbError from Get_LinkParm is shown here; any other exception reaches the caller.
    try {
        Get_LinkParm();
    } catch (const platform::db::DbError& e) {
        platform::ui::msgBox(e.error().boxText(), Icon::None, QStringLiteral("Error"));
    }
}

} // namespace shell
