/*
 * Converts text between encodings and works on paths and comma-separated text. Settings files are
 * decoded as UTF-8 with GB18030 as the fallback. Output lines are encoded to GBK with a round-trip
 * check, and gbkLines names the first line and character that fail. The path helpers split at the
 * later of "\" and "/" through lastSeparator. Str_Replace repeats replacements until no occurrence
 * is left.
 */
#include "common/TextUtil.h"

#include "platform/core/Notify.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace common {

QString decodeSettingsText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    // A strict UTF-8 decode flags invalid bytes, so its error state decides whether the bytes are
    // read again as GB18030, or in the local code page when that codec is absent.
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder gbk("GB18030");
    return gbk.isValid() ? gbk.decode(bytes) : QString::fromLocal8Bit(bytes);
}

std::optional<QByteArray> toGbk(const QString& text, QString* unencodable) {
    QStringEncoder enc("GBK", QStringConverter::Flag::Stateless);
    if (!enc.isValid())
        return std::nullopt;
    QByteArray bytes = enc.encode(text);
    QStringDecoder dec("GBK", QStringConverter::Flag::Stateless);
    // The encoder substitutes characters it cannot map, so only a decode that gives back the same
    // text proves that every character fit.
    if (QString(dec.decode(bytes)) == text)
        return bytes;
    // Find the first character that does not come back.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is tested as one character, and the loop then steps past its low half.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString one = text.mid(i, n);
        QStringEncoder e("GBK", QStringConverter::Flag::Stateless);
        QStringDecoder d("GBK", QStringConverter::Flag::Stateless);
        if (QString(d.decode(QByteArray(e.encode(one)))) != one) {
            if (unencodable)
                *unencodable = one;
            break;
        }
        i += n - 1;
    }
    // When no single character fails on its own, unencodable is left untouched.
    return std::nullopt;
}

std::optional<QByteArray> gbkLines(const QStringList& lines, const QString& path, QString* why) {
    QByteArray bytes;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString bad;
        const auto line = toGbk(lines[i], &bad);
        if (!line) {
            // Line numbers in the message count from 1.
            if (why)
                *why = QStringLiteral("文件“%1”第%2行的字符“%3”不能用GBK编码保存。")
                           .arg(QDir::toNativeSeparators(path))
                           .arg(i + 1)
                           .arg(bad);
            return std::nullopt;
        }
        // Lines are separated, not terminated, so the last line gets no CR LF.
        if (i > 0)
            bytes += "\r\n";
        bytes += *line;
    }
    return bytes;
}

namespace {

qsizetype lastSeparator(const QString& path) {
    // Both separators are searched and the later one wins; -1 when neither occurs.
    return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
}

} // namespace

QString Set_FileExt(const QString& path, const QString& ext) {
    // "a.txt" with "xls" gives "a.xls"; "a" gives "a.xls".
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0)
        return path + u'.' + ext;
    return path.left(dot + 1) + ext;
}

QString Get_FilePath(const QString& path) {
    const qsizetype p = lastSeparator(path);
    if (p < 0)
        return QString();
    return path.left(p);
}

QString Get_FileName(const QString& path) {
    const qsizetype p = lastSeparator(path);
    if (p < 0)
        return path;
    return path.mid(p + 1);
}

QString Get_FileDir(const QString& path) {
    const qsizetype p = lastSeparator(path);
    QString dir = p < 0 ? QString() : path.left(p);
    // "C:\x.txt" gives "C:", which is under three characters and becomes "C:\"; "x.txt" has no
    // separator and gives "\".
    if (dir.size() < 3)
        dir += (p >= 0 ? path[p] : QChar(u'\\'));
    return dir;
}

int Get_AnsiLen(const QString& text) {
    // One encoder per thread: the converter keeps state between calls.
    thread_local QStringEncoder enc("GBK", QStringConverter::Flag::Stateless);
    if (!enc.isValid())
        return static_cast<int>(text.toLocal8Bit().size());
    const QByteArray bytes = enc.encode(text);
    return static_cast<int>(bytes.size());
}

int StrChrNum(const QString& text, const QString& part) {
    if (part.isEmpty())
        return static_cast<int>(text.size());
    int count = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype p = text.indexOf(part, from, Qt::CaseSensitive);
        if (p < 0)
            return count;
        ++count;
        // Moving on by one character counts overlapping hits: "aa" occurs twice in "aaa".
        from = p + 1;
    }
}

QString Str_Replace(const QString& text, const QString& searched, const QString& replacement) {
    if (searched.isEmpty())
        return text;
    // If the replacement holds the searched text, restarting would find it again without end, so a
    // single pass is made.
    if (replacement.contains(searched, Qt::CaseSensitive)) {
        QString out = text;
        out.replace(searched, replacement, Qt::CaseSensitive);
        return out;
    }
    // Restarting from the beginning after each replacement finds the same
    // occurrence as searching from just before the replaced piece: nothing
    // earlier changed, and a new occurrence must overlap the replacement.
    QString out = text;
    qsizetype from = 0;
    const qsizetype back = searched.size() - 1;
    while (true) {
        const qsizetype p = out.indexOf(searched, from, Qt::CaseSensitive);
        if (p < 0)
            return out;
        out.replace(p, searched.size(), replacement);
        // Example: in "aab", "ab" replaced by "b" gives "ab" at index 1; the search then restarts
        // from 0, finds "ab" again and gives "b".
        from = std::max<qsizetype>(0, p - back);
    }
}

QString Del_CRLF(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c != u'\r' && c != u'\n')
            out += c;
    return out;
}

QString Clean_CellText(const QString& text) {
    if (text.contains(u'\t')) {
        QString out = text;
        // CR and LF are kept when the text has a tab.
        out.remove(u'\t');
        return out;
    }
    return Del_CRLF(text);
}

QString Trim_Dot(const QString& text) {
    if (text.endsWith(u'.'))
        return text.left(text.size() - 1);
    return text;
}

bool File_Exists(const QString& path) {
    QString p = path;
    // A lone "/" keeps its separator as the root; a lone "\" becomes empty and gives false.
    if (p.endsWith(u'\\') || (p.endsWith(u'/') && p.size() > 1))
        p.chop(1);
    if (p.isEmpty())
        return false;
    // Backslashes become "/" before the path reaches QFileInfo.
    p.replace(u'\\', u'/');
    const QFileInfo fi(p);
    if (!fi.exists() || fi.isDir())
        return false;
    QFile f(p);
    // Opening confirms that the file can be read, not only that it exists.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    f.close();
    return true;
}

int Get_NextToken(QStringView text, int position, QString& token) {
    // A position equal to the text size is still accepted, and the search then starts at the last
    // character.
    if (position > text.size())
        return -1;
    if (position < 1) {
        platform::core::notify(QStringLiteral("坐标数据异常，请检查！"),
                               platform::core::Icon::Warning, QStringLiteral("提示"));
        return 0;
    }
    const qsizetype comma = text.indexOf(u',', position - 1);
    if (comma < 0) {
        token.clear();
        return -1;
    }
    token = text.mid(position - 1, comma - (position - 1)).toString();
    // For "12,34," from 1, the comma is at index 2, the token is "12" and the result is 4. From 4
    // the token is "34" and the result is 7, which exceeds the length, so the next call gives -1.
    return static_cast<int>(comma) + 2;
}

} // namespace common
