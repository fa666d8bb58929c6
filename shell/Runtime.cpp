/*
 * Keeps process-wide state in function-local statics: the scratch folder and two optional
 * handlers. When a handler is set, it replaces the default behaviour of startDetached or
 * endProgram entirely. endProgram closes every connection, removes the scratch folder and leaves
 * with _exit, which bypasses static destructors.
 */
#include "shell/Runtime.h"

#include "common/AppState.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace shell {

namespace {

// Empty until the first scratchDir call; destroying the QTemporaryDir deletes the folder.
std::unique_ptr<QTemporaryDir>& tempDir() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

StartDetachedFn& startHandler() {
    static StartDetachedFn fn;
    return fn;
}

EndProgramFn& endHandler() {
    static EndProgramFn fn;
    return fn;
}

// Any exception from close is swallowed, and the pointer is reset either way, so a second call
// does nothing.
void closeQuietly(common::ConnectionPtr& c) {
    if (!c)
        return;
    try {
        c->close();
    } catch (...) {
    }
    c.reset();
}

} // namespace

QString scratchDir() {
    auto& dir = tempDir();
    // Made again when absent or when creation failed; QTemporaryDir replaces the XXXXXX with a
    // unique suffix.
    if (!dir || !dir->isValid())
        dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zenvora-XXXXXX"));
    return dir->path();
}

QString scratchFile(const QString& name) {
    return QDir(scratchDir()).filePath(name);
}

void removeScratchDir() {
    tempDir().reset();
}

QString programFile(const QString& name) {
    return QDir(common::App().Program_Dir).filePath(name);
}

bool startDetached(const QString& program, const QStringList& args, const QString& stdinLine) {
    if (startHandler())
        return startHandler()(program, args, stdinLine);
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    p.setWorkingDirectory(common::App().Program_Dir);
    // fds[0] stays -1 without a stdin line, so the close after startDetached is skipped.
    int fds[2] = {-1, -1};
    if (!stdinLine.isEmpty()) {
        // The line travels through a pipe that the child inherits as its
        // standard input; it fits the pipe's buffer, so writing never blocks.
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        const QByteArray bytes = stdinLine.toUtf8() + '\n';
        const bool written = ::write(fds[1], bytes.constData(), bytes.size()) == bytes.size();
        ::close(fds[1]);
        if (!written) {
            ::close(fds[0]);
            return false;
        }
        // The read end is passed by its /proc path, so it stays open until startDetached has
        // returned.
        p.setStandardInputFile(QStringLiteral("/proc/self/fd/%1").arg(fds[0]));
    }
    const bool ok = p.startDetached();
    if (fds[0] >= 0)
        ::close(fds[0]);
    return ok;
}

void setStartDetachedHandler(StartDetachedFn fn) {
    startHandler() = std::move(fn);
}

void closeAllConnections() {
    auto& app = common::App();
    for (auto& link : app.Ext_Link)
        closeQuietly(link.Conn);
    closeQuietly(app.Main_Conn);
    closeQuietly(app.Dict_Conn);
    closeQuietly(app.Para_Conn);
}

void endProgram(int code) {
    if (endHandler()) {
        endHandler()(code);
        return;
    }
    closeAllConnections();
    removeScratchDir();
    // _exit does not flush C streams, so every stdio buffer is flushed first.
    std::fflush(nullptr);
    ::_exit(code);
}

void setEndProgramHandler(EndProgramFn fn) {
    endHandler() = std::move(fn);
}

} // namespace shell
