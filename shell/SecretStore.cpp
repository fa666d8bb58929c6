#include "shell/SecretStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace shell {

namespace {

void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("无法初始化密码保护所用的加密库。");
}

QString reason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

[[noreturn]] void keyFault(const QString& what) {
    throw std::runtime_error(
        (QStringLiteral("无法建立保存连接密码所用的密钥文件“%1”：").arg(secretKeyPath()) + what)
            .toStdString());
}

enum class KeyRead { Ok, Missing, Short, Refused };

KeyRead readKey(const QByteArray& native, unsigned char key[crypto_secretbox_KEYBYTES]) {
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? KeyRead::Missing : KeyRead::Refused;
    struct stat st {};
    KeyRead r = KeyRead::Refused;
    // A key others could read is not used.
    if (::fstat(fd, &st) == 0 && (st.st_mode & 077) == 0) {
        r = st.st_size == static_cast<off_t>(crypto_secretbox_KEYBYTES) &&
                    ::read(fd, key, crypto_secretbox_KEYBYTES) ==
                        static_cast<ssize_t>(crypto_secretbox_KEYBYTES)
                ? KeyRead::Ok
                : KeyRead::Short;
    }
    ::close(fd);
    return r;
}

// A new key in a file of its own beside the key file, mode 0600 from the
// start and on disk before it is given the key file's name. Returns the
// temporary path.
QByteArray writeTempKey(const QByteArray& native) {
    QByteArray temp = native + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC); // creates with mode 0600
    if (fd < 0)
        keyFault(reason());
    unsigned char key[crypto_secretbox_KEYBYTES];
    crypto_secretbox_keygen(key);
    const bool ok = ::fchmod(fd, 0600) == 0 &&
                    ::write(fd, key, sizeof key) == static_cast<ssize_t>(sizeof key) &&
                    ::fsync(fd) == 0;
    const QString why = reason();
    sodium_memzero(key, sizeof key);
    ::close(fd);
    if (!ok) {
        ::unlink(temp.constData());
        keyFault(why);
    }
    return temp;
}

// Holds an exclusive lock on the key's folder while the key is made, so
// that only one program at a time can make it.
class FolderLock {
public:
    explicit FolderLock(const QByteArray& dir)
        : m_fd(::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (m_fd < 0)
            keyFault(reason());
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                const QString why = reason();
                ::close(m_fd);
                keyFault(why);
            }
        }
    }
    ~FolderLock() { ::close(m_fd); } // closing releases the lock
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd;
};

// Reads the key, making it on first use. The key file only ever appears
// whole: a crash leaves at most a stray temporary file. Programs making
// the key at once take turns under the folder lock; whoever comes second
// finds the first one's key and uses it.
bool loadKey(unsigned char key[crypto_secretbox_KEYBYTES], bool create) {
    const QString path = secretKeyPath();
    const QByteArray native = QFile::encodeName(path);
    const KeyRead first = readKey(native, key);
    if (first == KeyRead::Ok)
        return true;
    if (!create)
        return false;
    if (first == KeyRead::Refused)
        keyFault(QStringLiteral("文件无法读取，或其权限允许其他用户读取。"));
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir))
        keyFault(QStringLiteral("无法创建文件夹。"));
    const FolderLock lock(QFile::encodeName(dir));
    const KeyRead now = readKey(native, key);
    if (now == KeyRead::Ok)
        return true;
    if (now == KeyRead::Refused)
        keyFault(QStringLiteral("文件无法读取，或其权限允许其他用户读取。"));
    const QByteArray temp = writeTempKey(native);
    // A key file left empty or short by a crash: nothing can have been
    // protected with it, so it is replaced.
    if (::rename(temp.constData(), native.constData()) != 0) {
        const QString why = reason();
        ::unlink(temp.constData());
        keyFault(why);
    }
    if (readKey(native, key) != KeyRead::Ok)
        keyFault(QStringLiteral("文件内容不完整。"));
    return true;
}

} // namespace

QString secretKeyPath() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(QStringLiteral("Zenvora/link.key"));
}

bool isProtectedValue(const QString& stored) {
    return stored.startsWith(QLatin1String(kProtectedPrefix));
}

QString protectSecret(const QString& plain) {
    if (plain.isEmpty())
        return {};
    ensureSodium();
    unsigned char key[crypto_secretbox_KEYBYTES];
    loadKey(key, true); // throws with the reason when no key can be had
    const QByteArray msg = plain.toUtf8();
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + msg.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(msg.constData()), msg.size(),
                          nonce, key);
    sodium_memzero(key, sizeof key);
    return QLatin1String(kProtectedPrefix) + QString::fromLatin1(out.toBase64());
}

QString unprotectSecret(const QString& stored, bool* ok) {
    if (ok)
        *ok = true;
    if (!isProtectedValue(stored))
        return stored;
    auto fail = [ok]() {
        if (ok)
            *ok = false;
        return QString();
    };
    ensureSodium();
    const QByteArray raw =
        QByteArray::fromBase64(stored.mid(int(qstrlen(kProtectedPrefix))).toLatin1(),
                               QByteArray::AbortOnBase64DecodingErrors);
    if (raw.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return fail();
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!loadKey(key, false))
        return fail();
    const auto* nonce = reinterpret_cast<const unsigned char*>(raw.constData());
    const int cipherLen = raw.size() - int(crypto_secretbox_NONCEBYTES);
    QByteArray plain(cipherLen - int(crypto_secretbox_MACBYTES), '\0');
    const int rc =
        crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   nonce + crypto_secretbox_NONCEBYTES, cipherLen, nonce, key);
    sodium_memzero(key, sizeof key);
    if (rc != 0)
        return fail();
    return QString::fromUtf8(plain);
}

} // namespace shell
