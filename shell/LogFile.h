// The login log NRQSET.LOG in the program folder: a banner, one section a
// day and one line per successful login. Only ever appended to.
#pragma once

#include <QDateTime>
#include <QString>

namespace shell {

// Writes the banner and the creation date (the file is created when absent).
bool Create_LogFile(const QString& path, const QDateTime& now = QDateTime::currentDateTime());

// True when the last section line of the log carries today's date.
bool Scan_LogFile(const QDate& today = QDate::currentDate());
bool scanLogFile(const QString& path, const QDate& today);

// Appends the login line of Login_User, opening today's section when needed.
bool Write_LoginLog(const QDateTime& now = QDateTime::currentDateTime());
bool writeLoginLog(const QString& path, const QString& user, const QDateTime& now);

} // namespace shell
