// The per-user key file of the stored link passwords: a key file left empty
// by a crash, first uses racing each other, and failures worded for the user.
#include "shell/SecretStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Points the configuration folder somewhere else for one test.
class ConfigHome {
public:
    // The old value is kept and written back by the destructor, so the change lasts only as long
    // as this object.
    explicit ConfigHome(const QByteArray& path) : m_old(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", path);
    }
    ~ConfigHome() { qputenv("XDG_CONFIG_HOME", m_old); }

private:
    QByteArray m_old;
};

TEST(SecretKey, EmptyKeyFileLeftByACrashIsReplaced) {
    QTemporaryDir home;
    ConfigHome scope(QFile::encodeName(home.path()));
    const QString keyPath = shell::secretKeyPath();
    // An empty key file with owner-only permissions is made by hand, as a crash between creating
    // and writing the key would leave it.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(keyPath).absolutePath()));
    QFile empty(keyPath);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    empty.close();

    const QString stored = shell::protectSecret(QStringLiteral("口令"));
    bool ok = false;
    EXPECT_EQ(shell::unprotectSecret(stored, &ok), QStringLiteral("口令"));
    EXPECT_TRUE(ok);
    // The empty file must have been replaced by a key of 32 bytes, and the folder must hold only
    // the key file, so no working file was left beside it.
    EXPECT_EQ(QFileInfo(keyPath).size(), 32);
    // Nothing else is left beside the key.
    EXPECT_EQ(QDir(QFileInfo(keyPath).absolutePath()).entryList(QDir::Files).size(), 1);
}

TEST(SecretKey, FirstUsesAtOnceAgreeOnOneKey) {
    // Twenty rounds, each with a new configuration folder, make it more likely that the threads
    // meet while the key file is being created.
    for (int round = 0; round < 20; ++round) {
        QTemporaryDir home;
        ConfigHome scope(QFile::encodeName(home.path()));
        constexpr int kThreads = 6;
        std::atomic<int> ready{0};
        std::vector<QString> stored(kThreads);
        std::vector<std::string> errors(kThreads);
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back([&, i] {
                // Each thread spins until all six have started, so the first calls to
                // protectSecret overlap as closely as possible.
                ++ready;
                while (ready < kThreads) {
                }
                try {
                    stored[i] = shell::protectSecret(QStringLiteral("secret-%1").arg(i));
                } catch (const std::exception& e) {
                    // Exceptions are kept as text and checked on the main thread after the join,
                    // because the assertions below run there.
                    errors[i] = e.what();
                }
            });
        for (auto& t : threads)
            t.join();
        for (int i = 0; i < kThreads; ++i) {
            ASSERT_EQ(errors[i], "") << "round " << round;
            bool ok = false;
            // Each value is decrypted only after all threads have finished, with whatever key is
            // on disk, so every value reading back means all six threads used the key that stayed.
            EXPECT_EQ(shell::unprotectSecret(stored[i], &ok), QStringLiteral("secret-%1").arg(i))
                << "round " << round << " thread " << i;
            EXPECT_TRUE(ok);
        }
    }
}

// Several programs protect a password at the same moment, over no key file
// and over an empty or short one left by a crash: every program's value
// reads back, so exactly one key won and everyone used it.
TEST(SecretKey, ProgramsStartingAtOnceUseTheOneKeyThatWon) {
    const struct {
        const char* name;
        int leftBytes; // -1: no key file
    } cases[] = {{"none", -1}, {"empty", 0}, {"short", 7}};
    constexpr int kPrograms = 5;
    for (const auto& c : cases) {
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(std::string(c.name) + " round " + std::to_string(round));
            QTemporaryDir home;
            ConfigHome scope(QFile::encodeName(home.path()));
            const QString keyPath = shell::secretKeyPath();
            if (c.leftBytes >= 0) {
                ASSERT_TRUE(QDir().mkpath(QFileInfo(keyPath).absolutePath()));
                QFile left(keyPath);
                ASSERT_TRUE(left.open(QIODevice::WriteOnly));
                left.write(QByteArray(c.leftBytes, 'x'));
                left.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                left.close();
            }
            // The pipe is the starting signal: every child blocks reading it until the parent
            // closes the write end.
            int go[2];
            ASSERT_EQ(::pipe(go), 0);
            std::vector<pid_t> pids;
            for (int i = 0; i < kPrograms; ++i) {
                const pid_t pid = ::fork();
                ASSERT_GE(pid, 0);
                if (pid == 0) {
                    ::close(go[1]);
                    char b;
                    (void)!::read(go[0], &b, 1); // all start together
                    // The exit code stays 1 unless protectSecret returned and the protected value
                    // was written to this program's own file.
                    int rc = 1;
                    try {
                        QFile out(home.filePath(QStringLiteral("value%1").arg(i)));
                        if (out.open(QIODevice::WriteOnly) &&
                            out.write(shell::protectSecret(QStringLiteral("口令%1").arg(i))
                                          .toUtf8()) > 0)
                            rc = 0;
                    } catch (...) {
                    }
                    ::_exit(rc);
                }
                pids.push_back(pid);
            }
            ::close(go[0]);
            ::close(go[1]); // end of file: every program goes
            for (const pid_t pid : pids) {
                int status = 0;
                ASSERT_EQ(::waitpid(pid, &status, 0), pid);
                // Each child must have exited with 0, so each program protected its value without
                // an error.
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            }
            for (int i = 0; i < kPrograms; ++i) {
                QFile in(home.filePath(QStringLiteral("value%1").arg(i)));
                ASSERT_TRUE(in.open(QIODevice::ReadOnly));
                bool ok = false;
                // The parent decrypts every child's value with the key now on disk, so a child
                // that used a key that lost the race would fail here.
                EXPECT_EQ(shell::unprotectSecret(QString::fromUtf8(in.readAll()), &ok),
                          QStringLiteral("口令%1").arg(i))
                    << "program " << i;
                EXPECT_TRUE(ok);
            }
            // In every case the file ends up with a full 32-byte key, so an empty or short file is
            // replaced and not used.
            EXPECT_EQ(QFileInfo(keyPath).size(), 32);
        }
    }
}

TEST(SecretKey, FailureIsWordedForTheUser) {
    QTemporaryDir home;
    // The configuration folder lies under a plain file: nothing can be made there.
    const QString blocker = home.filePath(QStringLiteral("file"));
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The configuration folder is set to a path under a plain file, so neither the folder nor the
    // key file can be made.
    ConfigHome scope(QFile::encodeName(blocker + QStringLiteral("/config")));
    try {
        shell::protectSecret(QStringLiteral("x"));
        ADD_FAILURE() << "a key was made under a plain file";
    } catch (const std::runtime_error& e) {
        const QString text = QString::fromUtf8(e.what());
        // The error must say that the problem lies with the key file, not only pass on the
        // system's error text.
        EXPECT_TRUE(text.contains(QStringLiteral("密钥文件"))) << e.what();
    }
    // ok starts true, so the test also checks that a value that cannot be read back sets it to
    // false and returns an empty string.
    bool ok = true;
    EXPECT_EQ(shell::unprotectSecret(QStringLiteral("ZSB1:AAAA"), &ok), QString());
    EXPECT_FALSE(ok);
}

} // namespace
