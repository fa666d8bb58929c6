// Writes the table of pinyin initials of the GB2312 Chinese characters:
// one byte per cell from lead byte 0xB0 to 0xF7 (rows 16 to 87), 94 cells a
// row, each the position of the initial letter in the alphabet (0 = a).
//
// usage: abitgen Unihan_Readings.txt[.bz2] ABIT.SYS
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringDecoder>

#include <bzlib.h>

#include <cstdio>

namespace {

QByteArray readAll(const char* path) {
    const QString p = QString::fromLocal8Bit(path);
    if (!p.endsWith(QLatin1String(".bz2"))) {
        QFile f(p);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }
    FILE* fp = std::fopen(path, "rb");
    if (!fp)
        return {};
    int err = BZ_OK;
    BZFILE* bz = BZ2_bzReadOpen(&err, fp, 0, 0, nullptr, 0);
    QByteArray out;
    char buf[1 << 16];
    while (err == BZ_OK) {
        const int n = BZ2_bzRead(&err, bz, buf, sizeof buf);
        if (n > 0)
            out.append(buf, n);
    }
    const bool ok = err == BZ_STREAM_END;
    BZ2_bzReadClose(&err, bz);
    std::fclose(fp);
    return ok ? out : QByteArray();
}

// Initial letter (0..25) of a pinyin reading such as "zhōng" or "ǎi".
int initialOf(const QString& reading) {
    const QString base = reading.normalized(QString::NormalizationForm_D);
    for (const QChar c : base) {
        const QChar l = c.toLower();
        if (l >= u'a' && l <= u'z')
            return l.unicode() - u'a';
        if (!c.isMark())
            break;
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: abitgen Unihan_Readings.txt[.bz2] ABIT.SYS\n");
        return 2;
    }
    const QByteArray data = readAll(argv[1]);
    if (data.isEmpty()) {
        std::fprintf(stderr, "abitgen: cannot read %s\n", argv[1]);
        return 1;
    }
    // Code point -> initial of its first Mandarin reading.
    QHash<char32_t, int> initials;
    for (const QByteArray& line : data.split('\n')) {
        if (!line.startsWith("U+"))
            continue;
        const QList<QByteArray> f = line.split('\t');
        if (f.size() < 3 || f[1] != "kMandarin")
            continue;
        bool ok = false;
        const char32_t cp = static_cast<char32_t>(f[0].mid(2).toUInt(&ok, 16));
        if (!ok)
            continue;
        const QString first = QString::fromUtf8(f[2]).trimmed().section(u' ', 0, 0);
        const int letter = initialOf(first);
        if (letter >= 0)
            initials.insert(cp, letter);
    }

    QStringDecoder gb("GB2312");
    if (!gb.isValid()) {
        std::fprintf(stderr, "abitgen: no GB2312 decoder\n");
        return 1;
    }
    QByteArray table;
    int missing = 0;
    int previous = 0;
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const QString s = gb.decode(QByteArrayView(bytes, 2));
            // Unassigned cells decode to the replacement or a private-use character.
            const bool assigned = s.size() == 1 && s[0] != QChar::ReplacementCharacter &&
                                  s[0].category() != QChar::Other_PrivateUse;
            int letter = -1;
            if (assigned)
                letter = initials.value(s[0].unicode(), -1);
            if (letter < 0) {
                // Unassigned cells (end of row 55) and characters without a
                // reading take their neighbour's letter: the first level is
                // ordered by pinyin.
                if (assigned)
                    ++missing;
                letter = previous;
            }
            table.append(static_cast<char>(letter));
            previous = letter;
        }
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(table) != table.size()) {
        std::fprintf(stderr, "abitgen: cannot write %s\n", argv[2]);
        return 1;
    }
    if (missing > 0)
        std::fprintf(stderr, "abitgen: %d characters without a reading\n", missing);
    return 0;
}
