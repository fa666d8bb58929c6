/*
 * Names scratch entries after a prefix, a hashed host tag and a process id, and sweeps a folder
 * for such entries whose process has ended. scratchStem and scratchTemplate build the names that
 * scratch files and folders are created under. removeLeftovers later parses the id back out of
 * each matching name and asks processRuns whether that process still exists. It then removes only
 * regular files and folders that this user owns and that have no group or other permission bits.
 */
#include "platform/core/Leftovers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

#include <cerrno>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::core {

namespace {

// A short, file-name-safe tag of this machine: a folder on a share may hold
// scratch files of processes running elsewhere, whose ids mean nothing here.
const QString& machineTag() {
    // Computed once per process from the first 8 hex digits of the SHA-1 of the host name, so one
    // machine always yields the same tag.
    static const QString tag = QString::fromLatin1(
        QCryptographicHash::hash(QSysInfo::machineHostName().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(8));
    return tag;
}

bool processRuns(long long pid) {
    // Ids that are zero, negative or too large for pid_t count as running, so their entries are
    // kept.
    if (pid <= 0 || pid != static_cast<pid_t>(pid))
        return true; // not an id this machine can have: leave it
    if (pid == ::getpid())
        return true;
    // Signal 0 only tests whether the process exists. Any error other than ESRCH, such as EPERM
    // for another user's process, still means it exists.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

} // namespace

QString scratchStem(const QString& prefix, long long pid) {
    // Example: prefix "zen" with pid 0, called in process 1234, gives "zen-<tag>-1234-".
    return QStringLiteral("%1-%2-%3-").arg(prefix, machineTag()).arg(pid ? pid : ::getpid());
}

QString scratchTemplate(const QString& dir, const QString& prefix) {
    return QDir(dir).filePath(scratchStem(prefix) + QStringLiteral("XXXXXX"));
}

int removeLeftovers(const QString& dir, const QString& prefix) {
    static const QRegularExpression tail(
        QStringLiteral("^([0-9]{1,19})-[A-Za-z0-9]{6}(\\.[A-Za-z0-9]{6})?$"));
    const QString head = QStringLiteral("%1-%2-").arg(prefix, machineTag());
    const QDir folder(dir);
    int removed = 0;
    const QStringList names =
        folder.entryList({head + QLatin1Char('*')}, QDir::Files | QDir::Dirs | QDir::Hidden |
                                                        QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = tail.match(name.mid(head.size()));
        // After the head there must be the id, a dash and six letters or digits, optionally
        // followed by a dot and six more. Any other name is skipped.
        if (!m.hasMatch() || processRuns(m.captured(1).toLongLong()))
            continue;
        const QString path = folder.filePath(name);
        struct stat st {};
        // lstat does not follow links, so a symlink is neither a directory nor a regular file
        // below and stays in place.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || st.st_uid != ::geteuid() ||
            (st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            removed += QDir(path).removeRecursively() ? 1 : 0;
        else if (S_ISREG(st.st_mode))
            removed += QFile::remove(path) ? 1 : 0;
    }
    return removed;
}

} // namespace platform::core
