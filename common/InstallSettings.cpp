/*
 * Locates install.ini in the program folder and reads the check tool's access word from it,
 * rejecting any value not of the required shape.
 */
#include "common/InstallSettings.h"

#include "common/AppState.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSettings>

namespace common {

QString installSettingsPath() {
    QString dir = App().Program_Dir;
    // With no folder set and no application object, the bare relative name install.ini results.
    if (dir.isEmpty() && QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath();
    return QDir(dir).filePath(QStringLiteral("install.ini"));
}

QString Tool_Access_Word() {
    QSettings ini(installSettingsPath(), QSettings::IniFormat);
    const QString word = ini.value(QStringLiteral("Tools/AccessWord")).toString().trimmed();
    static const QRegularExpression shape(QStringLiteral("^[a-z]{3}[0-9]{3}$"));
    return shape.match(word).hasMatch() ? word : QString();
}

} // namespace common
