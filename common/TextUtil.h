// Small text and path helpers used all over the suite. Paths may use "/" or
// "\" as separator; every function accepts both.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace common {

// The path up to and including its last ".", followed by ext; a path
// without "." gets "." and ext appended.
QString Set_FileExt(const QString& path, const QString& ext);
// The text before the last separator; "" when there is none.
QString Get_FilePath(const QString& path);
// The text after the last separator; the whole path when there is none.
QString Get_FileName(const QString& path);
// As Get_FilePath; a result shorter than three characters gets the
// separator appended ("C:" -> "C:\", "" for "/x" -> "/"); a bare file name
// gives "\".
QString Get_FileDir(const QString& path);
// The text of a settings file: UTF-8, or the Chinese code page (GB18030)
// in which older installations wrote it.
QString decodeSettingsText(const QByteArray& bytes);
// The text in the Chinese ANSI code page (GBK), in which offices read the
// text files the programs write; nothing when a character has no GBK form,
// the first such character then in `unencodable`.
std::optional<QByteArray> toGbk(const QString& text, QString* unencodable = nullptr);
// The lines of text file `path` in GBK, joined by CR LF; nothing when a
// character has no GBK form, `why` then naming the file, line and character.
std::optional<QByteArray> gbkLines(const QStringList& lines, const QString& path, QString* why);
// Bytes the text takes in the Chinese ANSI code page (GBK): 2 for a Chinese
// character, 1 for ASCII.
int Get_AnsiLen(const QString& text);
// Occurrences of part in text, overlapping ones included; an empty part
// counts every character.
int StrChrNum(const QString& text, const QString& part);
// Replaces every occurrence, searching again from the start after each
// replacement. An empty searched text returns the text unchanged; a
// replacement that contains the searched text is applied in one left-to-right
// pass (the restart rule would never end).
QString Str_Replace(const QString& text, const QString& searched, const QString& replacement);
// The text without any carriage return or line feed.
QString Del_CRLF(const QString& text);
// Tabs removed when the text holds one; otherwise CR and LF removed.
QString Clean_CellText(const QString& text);
// The text without a last "."; any other text unchanged.
QString Trim_Dot(const QString& text);
// True when a file (not a folder) of that path can be opened for reading;
// one trailing separator is removed first.
bool File_Exists(const QString& path);

// Reads the next comma-terminated token of text from the 1-based position
// into token and returns the position after the comma; -1 when there is no
// further comma (token "" then, or unchanged when position is past the end);
// 0 and the message "坐标数据异常，请检查！" when position is below 1.
int Get_NextToken(QStringView text, int position, QString& token);
inline int Get_NextToken(const QString& text, int position, QString& token) {
    return Get_NextToken(QStringView(text), position, token);
}

} // namespace common
