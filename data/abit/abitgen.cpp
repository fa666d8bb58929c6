// Writes the table of pinyin initials of the GB2312 Chinese characters:
// one byte per cell from lead byte 0xB0 to 0xF7 (rows 16 to 87), 94 cells a
// row, each the position of the initial letter in the alphabet (0 = a).
// The first level takes the letter it is ordered under (长 among the c's),
// the second level the first Mandarin reading.
//
// usage: abitgen Unihan_Readings.txt[.bz2] ABIT.SYS
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringDecoder>

#include <bzlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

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

// Initials of every reading a field value names, such as "zhǎng cháng",
// "0121.040:cháng 1456.020:zhǎng", "63680.020:zhòng,chóng" or "zhǎng(1879)".
unsigned readingInitials(const QString& value) {
    unsigned mask = 0;
    for (const QString& entry : value.split(u' ', Qt::SkipEmptyParts)) {
        const QString readings = entry.section(u':', -1);
        for (const QString& r : readings.split(u',', Qt::SkipEmptyParts)) {
            const int letter = initialOf(r.section(u'(', 0, 0));
            if (letter >= 0)
                mask |= 1u << letter;
        }
    }
    return mask;
}

struct Readings {
    int mandarin = -1; // initial of the first kMandarin reading
    unsigned all = 0;  // initials of every reading listed
};

// The first level is ordered by pinyin, each character under one of its
// readings: the letters of the sequence never go down. Choose the
// non-decreasing run of letters that agrees with the most characters' own
// readings, and among those the most first readings; a character without a
// reading takes its neighbour's letter.
std::vector<int> orderedInitials(const std::vector<Readings>& chars) {
    constexpr int kLetters = 26;
    const std::size_t n = chars.size();
    if (n == 0)
        return {};
    auto gain = [](const Readings& r, int l) -> long long {
        long long g = 0;
        if (r.all & (1u << l))
            g += 1'000'000;
        if (r.mandarin == l)
            g += 1;
        return g;
    };
    // best[i][l]: best score of characters 0..i with character i under l.
    std::vector<std::array<long long, kLetters>> best(n);
    for (int l = 0; l < kLetters; ++l)
        best[0][l] = gain(chars[0], l);
    for (std::size_t i = 1; i < n; ++i) {
        long long upTo = best[i - 1][0];
        for (int l = 0; l < kLetters; ++l) {
            upTo = std::max(upTo, best[i - 1][l]);
            best[i][l] = upTo + gain(chars[i], l);
        }
    }
    std::vector<int> letters(n);
    int l = 0;
    for (int k = 1; k < kLetters; ++k)
        if (best[n - 1][k] > best[n - 1][l])
            l = k;
    letters[n - 1] = l;
    for (std::size_t i = n - 1; i > 0; --i) {
        // The latest letter that reaches the score keeps runs together.
        const long long want = best[i][l] - gain(chars[i], l);
        int k = l;
        while (best[i - 1][k] != want)
            --k;
        l = k;
        letters[i - 1] = l;
    }
    return letters;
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
    // Code point -> initials of its readings.
    QHash<char32_t, Readings> readings;
    for (const QByteArray& line : data.split('\n')) {
        if (!line.startsWith("U+"))
            continue;
        const QList<QByteArray> f = line.split('\t');
        if (f.size() < 3)
            continue;
        const QByteArray& field = f[1];
        const bool mandarin = field == "kMandarin";
        if (!mandarin && field != "kHanyuPinyin" && field != "kHanyuPinlu" && field != "kXHC1983" &&
            field != "kTGHZ2013")
            continue;
        bool ok = false;
        const char32_t cp = static_cast<char32_t>(f[0].mid(2).toUInt(&ok, 16));
        if (!ok)
            continue;
        const QString value = QString::fromUtf8(f[2]).trimmed();
        Readings& r = readings[cp];
        r.all |= readingInitials(value);
        if (mandarin)
            r.mandarin = initialOf(value.section(u' ', 0, 0));
    }

    QStringDecoder gb("GB2312");
    if (!gb.isValid()) {
        std::fprintf(stderr, "abitgen: no GB2312 decoder\n");
        return 1;
    }
    // Every cell of rows 16 to 87; -1 marks an unassigned cell.
    std::vector<char32_t> cells;
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const QString s = gb.decode(QByteArrayView(bytes, 2));
            // Unassigned cells decode to the replacement or a private-use character.
            const bool assigned = s.size() == 1 && s[0] != QChar::ReplacementCharacter &&
                                  s[0].category() != QChar::Other_PrivateUse;
            cells.push_back(assigned ? s[0].unicode() : char32_t(-1));
        }
    }
    // The first level (rows 16 to 55) in its pinyin order.
    constexpr std::size_t kLevel1Cells = (0xD8 - 0xB0) * 94;
    std::vector<Readings> level1;
    std::vector<std::size_t> level1Cells;
    for (std::size_t i = 0; i < kLevel1Cells; ++i) {
        if (cells[i] == char32_t(-1))
            continue;
        level1.push_back(readings.value(cells[i]));
        level1Cells.push_back(i);
    }
    const std::vector<int> ordered = orderedInitials(level1);
    std::vector<int> letters(cells.size(), -1);
    for (std::size_t k = 0; k < ordered.size(); ++k)
        letters[level1Cells[k]] = ordered[k];
    // The second level is ordered by radical: each character's own first reading.
    int missing = 0;
    for (std::size_t i = kLevel1Cells; i < cells.size(); ++i) {
        if (cells[i] == char32_t(-1))
            continue;
        letters[i] = readings.value(cells[i]).mandarin;
        if (letters[i] < 0)
            ++missing;
    }
    QByteArray table;
    int previous = 0;
    for (const int letter : letters) {
        // Unassigned cells (end of row 55) and characters without a reading
        // take their neighbour's letter.
        previous = letter < 0 ? previous : letter;
        table.append(static_cast<char>(previous));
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
