/*
 * Keeps the login log. writeLoginLog creates the file with its banner when it is absent, opens a
 * dated section when scanLogFile finds none for today, and then appends one time-stamped line. All
 * text is written as UTF-8 with CRLF line ends.
 */
#include "shell/LogFile.h"

#include "common/AppState.h"

#include <QFile>
#include <QFileInfo>

namespace shell {

namespace {

const char* const kEol = "\r\n";

// Creates the file when it does not exist. Returns true only when every byte was written.
bool appendText(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = text.toUtf8();
    return f.write(bytes) == bytes.size();
}

QString sectionDate(const QDate& d) {
    return d.toString(QStringLiteral("yyyy/MM/dd"));
}

} // namespace

bool Create_LogFile(const QString& path, const QDateTime& now) {
    QString text = QStringLiteral("----------《Quorrin-采矿权子系统》系统日志文件----------");
    text += QLatin1String(kEol);
    text += QStringLiteral("创建时间:") + now.date().toString(QStringLiteral("yyyy年MM月dd日"));
    text += QLatin1String(kEol);
    return appendText(path, text);
}

// Returns false when the file cannot be read or holds no section line. The last section line is
// trimmed and loses its first and last characters, then is compared with today in yyyy/MM/dd form.
bool scanLogFile(const QString& path, const QDate& today) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString all = QString::fromUtf8(f.readAll());
    QString lastSection;
    bool found = false;
    for (QString line : all.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // A section line starts with the bracket in its very first column.
        if (line.at(0) == QLatin1Char('[')) {
            lastSection = line;
            found = true;
        }
    }
    if (!found)
        return false;
    const QString t = lastSection.trimmed();
    if (t.size() < 2)
        return false;
    return t.mid(1, t.size() - 2) == sectionDate(today);
}

bool Scan_LogFile(const QDate& today) {
    return scanLogFile(common::App().Log_File, today);
}

bool writeLoginLog(const QString& path, const QString& user, const QDateTime& now) {
    if (!QFileInfo::exists(path) && !Create_LogFile(path, now))
        return false;
    QString text;
    // An unreadable log also counts as having no section for today, so a section header is
    // written.
    if (!scanLogFile(path, now.date())) {
        text += QLatin1String(kEol);
        text += QLatin1Char('[') + sectionDate(now.date()) + QLatin1Char(']') + QLatin1String(kEol);
    }
    text += now.time().toString(QStringLiteral("HH:mm")) + QStringLiteral("：用户【") +
            user.trimmed() + QStringLiteral("】登录") + QLatin1String(kEol);
    return appendText(path, text);
}

bool Write_LoginLog(const QDateTime& now) {
    const auto& app = common::App();
    return writeLoginLog(app.Log_File, app.Login_User, now);
}

} // namespace shell
