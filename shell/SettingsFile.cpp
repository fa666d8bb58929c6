/*
 * Reads, writes and locates the settings file, and converts its DSN between relative and absolute
 * form. readSettingsFile and writeSettingsFile work on a path the caller gives. resolveDsn and
 * dsnForFolder undo each other for a database that lies inside the folder.
 */
#include "shell/SettingsFile.h"

#include "common/AppState.h"

#include "common/TextUtil.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace shell {

bool readSettingsFile(const QString& path, SettingsValues& out) {
    out = SettingsValues{};
    QFile f(path);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return false;
    // Lines are split at \n, and trimmed() removes the \r of CRLF files and any outer blanks. A
    // blank line is therefore an ordinary line and, before the section line, ends the reading.
    const QString all = common::decodeSettingsText(f.readAll());
    for (const QString& raw : all.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('\'')))
            continue;
        if (line == QLatin1String("[Sorvane]") || line == QLatin1String("[Zenvora]")) {
            out.sectionSeen = true;
            continue;
        }
        if (!out.sectionSeen) {
            // Anything else before the section line ends the reading.
            out.dsn.clear();
            return false;
        }
        if (line.startsWith(QLatin1Char('[')))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // The key is cut at the first '=' and is not trimmed: 'DSN =x' gives the key 'DSN ' and is
        // ignored, while 'DSN= x' keeps the value ' x'.
        const QString key = line.left(eq).toUpper();
        const QString value = line.mid(eq + 1);
        if (key == QLatin1String("DSN"))
            out.dsn = value;
        else if (key == QLatin1String("ODBCDRIVER")) {
            out.odbcDriver = value;
            out.odbcDriverRead = true;
        }
    }
    return !out.dsn.isEmpty();
}

bool writeSettingsFile(const QString& path, const QString& dbPath) {
    if (dbPath.isEmpty())
        return false;
    // QSaveFile writes to a temporary file and replaces the old one only on commit(), so a failed
    // write keeps the previous file intact.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes =
        (QStringLiteral("[Zenvora]\r\nDSN=") + dbPath + QStringLiteral("\r\n")).toUtf8();
    f.write(bytes);
    return f.commit();
}

QString resolveDsn(const QString& dsn, const QString& folder) {
    if (dsn.isEmpty() || QDir::isAbsolutePath(dsn))
        return dsn;
    return QDir::cleanPath(QDir(folder).absoluteFilePath(dsn));
}

QString dsnForFolder(const QString& dbPath, const QString& folder) {
    if (dbPath.isEmpty() || !QDir::isAbsolutePath(dbPath))
        return dbPath;
    const QString rel = QDir(folder).relativeFilePath(dbPath);
    // For folder /opt/app, /opt/app/demo/plan.mdb becomes demo/plan.mdb, while /srv/plan.mdb gives
    // ../srv/plan.mdb and so stays absolute.
    return rel.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(rel) ? dbPath : rel;
}

QString settingsFilePath() {
    return QDir(common::App().Program_Dir).filePath(QStringLiteral("nrqszfa.ini"));
}

} // namespace shell
