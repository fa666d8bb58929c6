#include "common/Pinyin.h"

#include "common/Dict.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

namespace common {

QByteArray ABIT_Table;

bool loadAbitFile(const QString& path) {
    ABIT_Table.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 n = f.size();
    if (n <= 0 || n > kAbitMaxBytes)
        return false;
    ABIT_Table = f.readAll();
    return ABIT_Table.size() == n;
}

bool Load_ABIT() {
    return loadAbitFile(QDir(programDir()).filePath(QStringLiteral("ABIT.SYS")));
}

QString Get_PYCode(const QString& text) {
    if (text.isEmpty())
        return QString();
    thread_local QStringEncoder enc("GBK", QStringConverter::Flag::Stateless);
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            out += c;
            continue;
        }
        // A character outside the basic plane takes two units and has no
        // code in the Chinese code page: it passes through whole.
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        const QByteArray b = enc.encode(QStringView(&text.constData()[i], 1));
        if (b.size() == 2) {
            const int lead = static_cast<unsigned char>(b[0]);
            const int trail = static_cast<unsigned char>(b[1]);
            // Only cells of the GB2312 layout (trail byte 0xA1 to 0xFE) have a
            // place in the table; other code-page characters pass through.
            if (lead >= 0xB0 && trail >= 0xA1 && trail <= 0xFE) {
                const int index = (lead - 0xB0) * 94 + (trail - 0xA1);
                if (index < ABIT_Table.size()) {
                    const int letter = static_cast<unsigned char>(ABIT_Table[index]);
                    if (letter < 26) {
                        out += QChar(u'a' + letter);
                        continue;
                    }
                }
            }
        }
        out += c;
    }
    return out;
}

} // namespace common
