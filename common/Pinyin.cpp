#include "common/Pinyin.h"

#include "common/Dict.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

#include <vector>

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

namespace {

constexpr qsizetype kNoCell = -1;

// The cell of a character in the table (GB2312 layout from lead byte 0xB0,
// trail 0xA1 to 0xFE), or kNoCell.
qsizetype cellOf(QStringEncoder& enc, QStringView c) {
    const QByteArray b = enc.encode(c);
    if (b.size() != 2)
        return kNoCell;
    const int lead = static_cast<unsigned char>(b[0]);
    const int trail = static_cast<unsigned char>(b[1]);
    if (lead < 0xB0 || trail < 0xA1 || trail > 0xFE)
        return kNoCell;
    return (lead - 0xB0) * 94 + (trail - 0xA1);
}

// Cells of the unified ideographs, where every character of the table lies,
// worked out once: encoding one character at a time was most of the cost of
// keying long lists.
constexpr char16_t kHanFirst = 0x4E00;
constexpr char16_t kHanLast = 0x9FFF;

const std::vector<qint16>& hanCells() {
    static const std::vector<qint16> cells = [] {
        QStringEncoder enc("GBK", QStringConverter::Flag::Stateless);
        std::vector<qint16> v(kHanLast - kHanFirst + 1);
        for (char16_t c = kHanFirst;; ++c) {
            v[c - kHanFirst] = static_cast<qint16>(cellOf(enc, QStringView(&c, 1)));
            if (c == kHanLast)
                break;
        }
        return v;
    }();
    return cells;
}

} // namespace

QString Get_PYCode(const QString& text) {
    if (text.isEmpty())
        return QString();
    thread_local QStringEncoder enc("GBK", QStringConverter::Flag::Stateless);
    const std::vector<qint16>& han = hanCells();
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
        const qsizetype cell = c.unicode() >= kHanFirst && c.unicode() <= kHanLast
                                   ? han[c.unicode() - kHanFirst]
                                   : cellOf(enc, QStringView(&text.constData()[i], 1));
        // Other code-page characters pass through.
        if (cell != kNoCell && cell < ABIT_Table.size()) {
            const int letter = static_cast<unsigned char>(ABIT_Table[cell]);
            if (letter < 26) {
                out += QChar(u'a' + letter);
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace common
