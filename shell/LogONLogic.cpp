/*
 * Carries out the login. The settings file gives the work-database path, Open_WorkDB opens and
 * checks that file with the password, and on success confirm writes the log and settings, loads
 * the links and restores the current zoning. Form_Load must run first, to reset the failure count
 * and read the settings. m_damaged separates a damaged file from a wrong password. Errors after a
 * successful open show a box but never undo the login.
 */
#include "shell/LogONLogic.h"

#include "common/AppState.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "shell/LinkParams.h"
#include "shell/LogFile.h"
#include "shell/Runtime.h"
#include "shell/SettingsFile.h"
#include "shell/WorkDb.h"

#include <QFileInfo>

namespace shell {

using platform::db::Connection;
using platform::db::CursorType;
using platform::db::DbError;
using platform::db::LockType;
using platform::db::Recordset;
using platform::ui::Icon;

namespace {

// Closes the main connection and swallows any error. The pointer stays set until Open_WorkDB
// replaces it.
void closeMain() {
    auto& c = common::App().Main_Conn;
    if (c) {
        try {
            c->close();
        } catch (...) {
        }
    }
}

void showErrorBox(const platform::db::Error& e) {
    platform::ui::msgBox(e.boxText(), Icon::None, QStringLiteral("Error"));
}

} // namespace

// DB_Path is cleared first, so a missing or unreadable file leaves it empty and confirm then
// points to 【设置】. The data source is resolved against the folder of the settings file.
bool LogONLogic::Readini(const QString& path) {
    auto& app = common::App();
    app.DB_Path.clear();
    SettingsValues v;
    const bool ok = readSettingsFile(path, v);
    app.DB_Path = resolveDsn(v.dsn, QFileInfo(path).absolutePath());
    // A file without the key leaves the remembered driver as it is.
    if (v.odbcDriverRead)
        app.ODBC_Driver = v.odbcDriver;
    return ok;
}

// Stores the path in the form dsnForFolder gives for the settings file's folder, the counterpart
// of resolveDsn in Readini.
bool LogONLogic::Writeini(const QString& path) {
    return writeSettingsFile(path,
                             dsnForFolder(common::App().DB_Path, QFileInfo(path).absolutePath()));
}

void LogONLogic::Form_Load() {
    Fail_Count = 0;
    Readini(settingsFilePath());
    Init_LinkParm();
}

// The user name is stored upper-cased. When 系统参数表 has no row, the defaults are saved and then read
// back. The count starts at 0, so the first three refusals raise Fail_Count to 3, and the fourth
// failure ends the program with code 1.
LogONLogic::Outcome LogONLogic::confirm(const QString& userName, const QString& password) {
    auto& app = common::App();
    app.Login_User = userName.toUpper();
    app.Login_Password = password;
    if (app.DB_Path.isEmpty()) {
        platform::ui::msgBox(QStringLiteral("数据源未指定,请选择【设置】操作!"), Icon::Warning,
                             QStringLiteral("Zenvora"));
        return Outcome::NoDataSource;
    }
    if (Open_WorkDB(password)) {
        Write_LoginLog();
        Writeini(settingsFilePath());
        try {
            if (!Get_LinkParm()) {
                Save_LinkParm();
                Get_LinkParm();
            }
        } catch (const DbError& e) {
            showErrorBox(e.error());
        } catch (const std::exception&) {
            // The login stands; the links stay unconnected.
        }
        try {
            Restore_CurArea();
        } catch (const DbError& e) {
            showErrorBox(e.error());
        }
        return Outcome::LoggedIn;
    }
    app.Login_Password.clear();
    // The password was right: a damaged file is no failed attempt.
    if (m_damaged)
        return Outcome::Damaged;
    if (Fail_Count >= 3) {
        endProgram(1);
        return Outcome::Ended;
    }
    platform::ui::msgBox(QStringLiteral("输入的用户名/密码无效! 请重新输入。"), Icon::Information,
                         QStringLiteral("合法性检验"));
    ++Fail_Count;
    return Outcome::Refused;
}

// The checks run in this order: the file exists, it opens with the password, it passes the
// integrity check, it has DB_MAIN_AREA_MESS, it is writable, and its version is accepted. Only
// then are the system parameters read, which may open the first-use dialog. A newer database only
// warns and carries on.
bool LogONLogic::Open_WorkDB(const QString& password) {
    auto& app = common::App();
    m_damaged = false;
    try {
        closeMain();
        app.Main_Conn = Connection::create();
        // A path that names no file must not create one.
        if (!QFileInfo(app.DB_Path).isFile())
            throw platform::db::DbError(
                platform::db::Error{platform::db::ErrFileNotFound, QStringLiteral("Zenvora"),
                                    QStringLiteral("找不到数据库文件“%1”。").arg(app.DB_Path)});
        app.Main_Conn->openFile(app.DB_Path, password);
        // Damage found now, not as empty lists in the windows later.
        app.Main_Conn->checkIntegrity();
        if (!hasTable(*app.Main_Conn, QStringLiteral("DB_MAIN_AREA_MESS"))) {
            platform::ui::msgBox(QStringLiteral("不能找到Zenvora数据库中必需的数据表！\n\r"
                                                "请检查您的权限，并确认是否为Zenvora数据库！"),
                                 Icon::Critical, QStringLiteral("错误"));
            return false;
        }
        // Every window writes through this connection: a database that
        // cannot be written is refused now rather than at the first save.
        if (app.Main_Conn->isReadOnly())
            throw platform::db::DbError(
                platform::db::Error{platform::db::ErrReadOnly, QStringLiteral("Zenvora"),
                                    QStringLiteral("数据库文件为只读，不能作为工作数据库打开。")});
        switch (Check_DB_Version()) {
        case VersionNoTable:
            platform::ui::msgBox(QStringLiteral("数据库结构不正确！非Zenvora数据库..."),
                                 Icon::Critical, QStringLiteral("错误"));
            return false;
        case VersionNoRow:
            closeMain();
            platform::ui::msgBox(
                QStringLiteral("Zenvora数据库重要参数缺失。\n\r\n\r   系统无法继续运行..."),
                Icon::Critical, QStringLiteral("提示"));
            return false;
        case VersionBadMark:
            closeMain();
            platform::ui::msgBox(
                QStringLiteral("Zenvora数据库异常。\n\r\n\r   系统无法继续运行..."), Icon::Critical,
                QStringLiteral("提示"));
            return false;
        case VersionOlder:
            closeMain();
            if (platform::ui::msgBox(
                    QStringLiteral(
                        "当前操作数据库对象为老版本,请使用[数据库维护工具]进行升级。\n\r\n\r"
                        "   系统无法继续运行...\n\r\n\r   是否立即执行升级操作？"),
                    Icon::Question, QStringLiteral("提示"),
                    platform::ui::Buttons::YesNo) == platform::ui::Answer::Yes)
                startMaintenanceTool();
            return false;
        case VersionNewer:
            platform::ui::msgBox(QStringLiteral("Zenvora软件需要升级..."), Icon::Warning,
                                 QStringLiteral("提示"));
            break;
        default:
            break;
        }
        Get_SysParm();
        return true;
    } catch (const DbError& e) {
        // A corrupt file is closed and marked, so confirm returns Damaged without counting a
        // failed attempt.
        if (e.number() == platform::db::ErrCorrupt) {
            closeMain();
            m_damaged = true;
            platform::ui::msgBox(QStringLiteral("数据库文件“%1”已损坏，不能作为工作数据库使用。\n\r"
                                                "请用备份的数据库文件恢复后再登录。")
                                     .arg(app.DB_Path),
                                 Icon::Critical, QStringLiteral("错误"));
            return false;
        }
        // A wrong key and a file that is no database look alike to the
        // engine: the login's own message says it, in Chinese, alone.
        if (e.number() == platform::db::ErrNotADatabase) {
            closeMain();
            return false;
        }
        showErrorBox(e.error());
        return false;
    } catch (const std::exception& e) {
        showErrorBox({platform::db::ErrGeneric, QStringLiteral("Zenvora"),
                      QString::fromLocal8Bit(e.what())});
        return false;
    }
}

// Starts the maintenance tool from the program folder, with the work-database path as its only
// argument.
void LogONLogic::startMaintenanceTool() {
    const QString exe = programFile(QStringLiteral("Pellund"));
    if (!QFileInfo(exe).isFile()) {
        platform::ui::msgBox(QStringLiteral("没有找到[数据库维护工具]软件..."), Icon::Critical,
                             QStringLiteral("错误"));
        return;
    }
    startDetached(exe, {common::App().DB_Path});
}

// When DB_SYSTEM has no authority code, the first-use dialog runs and the table is then read
// again, so a code saved there takes effect at once. If nothing was saved, the values read may
// still be empty.
void LogONLogic::Get_SysParm() {
    auto& app = common::App();
    auto readCode = [&]() {
        Recordset rs;
        rs.open(QStringLiteral("select * from DB_SYSTEM"), app.Main_Conn, CursorType::Keyset,
                LockType::Optimistic);
        return rs.eof() ? QString() : rs.text(QStringLiteral("NA_GOV_CODE"));
    };
    if (readCode().isEmpty()) {
        if (showFirstUse)
            showFirstUse();
        if (repaint)
            repaint();
    }
    Recordset rs;
    rs.open(QStringLiteral("select * from DB_SYSTEM"), app.Main_Conn, CursorType::Keyset,
            LockType::Optimistic);
    if (!rs.eof()) {
        app.Gov_Code = rs.text(QStringLiteral("NA_GOV_CODE"));
        app.Gov_Name = rs.text(QStringLiteral("NA_GOV_NAME"));
        app.DB_Ver = rs.text(QStringLiteral("NA_DB_Ver"));
    }
    rs.close();
}

// With no zoning the current area stays as it is, and with exactly one zoning that one becomes
// current. With more, the UID remembered in 参数1 is looked up, and an empty or unknown UID clears
// all three current values.
void LogONLogic::Restore_CurArea() {
    auto& app = common::App();
    // Counted, not read: the table may hold tens of thousands of zonings.
    const int count =
        app.Main_Conn->scalar(QStringLiteral("select count(*) from DB_FORMULA_AREA_MESS")).toInt();
    if (count <= 0)
        return;
    if (count == 1) {
        Recordset rs;
        rs.open(QStringLiteral("select FAQ_UID, NA_AREA_NAME, NA_AREA_TYPE from "
                               "DB_FORMULA_AREA_MESS"),
                app.Main_Conn, CursorType::ForwardOnly, LockType::ReadOnly);
        if (!rs.eof()) {
            app.Cur_FAQ_UID = rs.text(QStringLiteral("FAQ_UID"));
            app.Cur_Area_Name = rs.text(QStringLiteral("NA_AREA_NAME"));
            app.Cur_Area_Type = rs.text(QStringLiteral("NA_AREA_TYPE"));
        }
        return;
    }
    {
        Recordset para;
        para.open(QStringLiteral("select 参数1 from 系统参数表"), app.Para_Conn,
                  CursorType::ForwardOnly, LockType::ReadOnly);
        if (!para.eof())
            app.Cur_FAQ_UID = para.field(0).toString();
    }
    Recordset one;
    one.open(QStringLiteral("select NA_AREA_NAME, NA_AREA_TYPE from DB_FORMULA_AREA_MESS "
                            "where FAQ_UID = ?"),
             app.Main_Conn, CursorType::ForwardOnly, LockType::ReadOnly, {app.Cur_FAQ_UID});
    if (!app.Cur_FAQ_UID.isEmpty() && !one.eof()) {
        app.Cur_Area_Name = one.field(0).toString();
        app.Cur_Area_Type = one.field(1).toString();
    } else {
        app.Cur_FAQ_UID.clear();
        app.Cur_Area_Name.clear();
        app.Cur_Area_Type.clear();
    }
}

} // namespace shell
