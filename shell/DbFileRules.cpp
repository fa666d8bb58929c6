/*
 * Checks database file paths typed by the user and creates new database files by copying the
 * program's template. acceptedDbPath uses withMdbExtension to normalise the file name before
 * testing its length.
 */
#include "shell/DbFileRules.h"

#include "common/AppState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace shell {

QString withMdbExtension(const QString& name) {
    if (name.isEmpty())
        return name;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last dot is replaced: "plan.old" and "plan." become "plan.mdb", "plan" gets ".mdb"
    // appended, and "a.b.c" becomes "a.b.mdb".
    return (dot < 0 ? name + QLatin1Char('.') : name.left(dot + 1)) + QStringLiteral("mdb");
}

std::optional<QString> acceptedDbPath(const QString& text, int minNameLength) {
    const QString t = text.trimmed();
    // Only '/' counts as a separator, so a path written only with backslashes is refused.
    const int slash = t.lastIndexOf(QLatin1Char('/'));
    // A full path is asked for: a bare or relative name is refused.
    if (slash < 0 || !QDir::isAbsolutePath(t))
        return std::nullopt;
    // A file directly under the root, such as "/x", gets the folder "/".
    const QString folder = slash == 0 ? QStringLiteral("/") : t.left(slash);
    // A text ending in '/' gives an empty name, which is refused even when minNameLength is 0. The
    // length test counts the ".mdb" extension.
    const QString name = withMdbExtension(t.mid(slash + 1));
    if (!QFileInfo(folder).isDir() || name.size() < minNameLength || name.isEmpty())
        return std::nullopt;
    return QDir(folder).filePath(name);
}

bool createFromTemplate(const QString& path) {
    const QString tmpl = QDir(common::App().Program_Dir).filePath(QStringLiteral("data.sys"));
    // The copy fails when the template is missing, and an existing file at path is never
    // overwritten.
    if (!QFileInfo(tmpl).isFile() || QFileInfo::exists(path))
        return false;
    if (!QFile::copy(tmpl, path))
        return false;
    // The copy must be writable whatever the template's mode.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    return true;
}

} // namespace shell
