#include "checktool/ui/StartupLogic.h"

#include "common/Pinyin.h"
#include "common/Runtime.h"
#include "platform/core/Notify.h"

#include <QCoreApplication>
#include <QDir>

namespace checktool {

namespace ui = platform::core;

StartupLogic::StartupLogic(QString programDir, QString accessWord)
    : m_programDir(std::move(programDir)), m_accessWord(std::move(accessWord)),
      m_data(std::make_unique<CheckData>(m_programDir)) {}

QString StartupLogic::refusalNotStandalone() {
    return QStringLiteral("【Tralvik】不能单独运行，请在主系统中调用...");
}

bool StartupLogic::refuse(const QString& text) {
    // Also on standard error, for whoever started the tool from a script.
    qWarning("Tralvik: %s", qUtf8Printable(text));
    ui::notify(text, ui::Icon::Critical, QStringLiteral("严重错误"));
    return false;
}

StartupLogic::Outcome StartupLogic::start(const QString& commandLine,
                                          const std::function<QString()>& readPassword) {
    if (!Is_File_Exist(m_data->paraPath())) {
        refuse(QStringLiteral("缺少【Tralvik】必须的数据库,无法运行..."));
        return Outcome::Refused;
    }
    const QString line = common::Trim(commandLine);
    if (line.isEmpty())
        return Outcome::Standalone;
    const auto words = splitStartWords(line);
    if (!words) {
        refuse(QStringLiteral("系统启动参数不正确..."));
        return Outcome::Refused;
    }
    // Only the main program knows the access word; a first word that is not
    // it is refused rather than tried as a password (passwords never travel
    // on a command line).
    if (m_accessWord.isEmpty() || words->access != m_accessWord) {
        refuse(refusalNotStandalone());
        return Outcome::Refused;
    }
    m_version = words->version;
    m_ctx.Cur_FAQ_UID = words->zoning;
    const QString password = readPassword ? readPassword() : QString();
    // From here on the main program started the tool: its refusals say
    // what failed, not that the tool was started alone.
    if (!m_data->Read_Ini_DSN(QDir(m_programDir).filePath(QStringLiteral("nrqszfa.ini")))) {
        refuse(
            QStringLiteral("设置文件 nrqszfa.ini 中没有规划数据库的路径，【Tralvik】不能运行..."));
        return Outcome::Refused;
    }
    return openAndLoad(password, false) ? Outcome::Run : Outcome::Refused;
}

bool StartupLogic::openStandalone(const QString& dbPath, const QString& password) {
    m_data->DB_Path = dbPath;
    m_version = QStringLiteral("V") + QCoreApplication::applicationVersion();
    return openAndLoad(password, true);
}

bool StartupLogic::openAndLoad(const QString& password, bool standalone) {
    QStringList errors;
    const bool ok = m_data->Connect_Plan_DB(password, [&errors](const platform::db::Error& e) {
        qWarning("Tralvik: %s", qUtf8Printable(e.boxText()));
        errors << e.boxText();
    });
    if (!ok) {
        // One box: why the file could not be read, and what follows.
        if (errors.isEmpty())
            errors << QStringLiteral(
                          "数据库“%1”的 DB_SYSTEM 表中没有记录，它不是可检查的规划数据库。")
                          .arg(QDir::toNativeSeparators(m_data->DB_Path));
        if (standalone) {
            // The user chose the file and typed the password: say why, and
            // let the caller ask again.
            ui::notify(errors.join(QStringLiteral("\n\n")), ui::Icon::Critical,
                       QStringLiteral("打开数据库失败"));
            return false;
        }
        return refuse(errors.join(QStringLiteral("\n\n")) + QStringLiteral("\n\n") +
                      QStringLiteral("无法打开规划数据库，【Tralvik】不能运行..."));
    }
    if (!errors.isEmpty())
        ui::notify(errors.join(QStringLiteral("\n\n")), ui::Icon::None, QStringLiteral("Error"));
    try {
        m_data->Load_Check_Dict();
    } catch (const platform::db::DbError&) {
        return refuse(QStringLiteral("无法读取字典数据库 dict.sys，【Tralvik】不能运行..."));
    }
    if (!common::loadAbitFile(QDir(m_programDir).filePath(QStringLiteral("ABIT.SYS"))))
        return refuse(QStringLiteral("无法读取拼音首字母表 ABIT.SYS，【Tralvik】不能运行..."));
    return true;
}

std::vector<std::pair<QString, QString>> StartupLogic::zonings() const {
    std::vector<std::pair<QString, QString>> out;
    platform::db::Recordset rs;
    rs.open(QStringLiteral("select FAQ_UID, NA_AREA_NAME from DB_FORMULA_AREA_MESS order by "
                           "QT_SEQUENCE"),
            m_data->Main_Conn);
    for (; !rs.eof(); rs.moveNext())
        out.emplace_back(rs.text(QStringLiteral("FAQ_UID")),
                         rs.text(QStringLiteral("NA_AREA_NAME")));
    return out;
}

} // namespace checktool
