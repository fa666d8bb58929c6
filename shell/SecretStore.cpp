#include "shell/SecretStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace shell {

namespace {

void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

// Reads the key, making it on first use. The file is created with mode 0600
// from the start so that it is never readable by others, not even briefly.
bool loadKey(unsigned char key[crypto_secretbox_KEYBYTES], bool create) {
    const QString path = secretKeyPath();
    const QByteArray native = QFile::encodeName(path);
    int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        const bool okMode = ::fstat(fd, &st) == 0 && (st.st_mode & 077) == 0;
        ssize_t n = okMode ? ::read(fd, key, crypto_secretbox_KEYBYTES) : -1;
        ::close(fd);
        return n == static_cast<ssize_t>(crypto_secretbox_KEYBYTES);
    }
    if (!create)
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    crypto_secretbox_keygen(key);
    const bool ok = ::write(fd, key, crypto_secretbox_KEYBYTES) ==
                    static_cast<ssize_t>(crypto_secretbox_KEYBYTES);
    ::close(fd);
    if (!ok)
        QFile::remove(path);
    return ok;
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
    if (!loadKey(key, true))
        throw std::runtime_error("the key file for stored passwords cannot be made");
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
