/*
 * Checks the text and file helpers: splitting paths on either separator, swapping extensions,
 * counting and stripping characters, repeated replacement, reading comma-separated tokens, telling
 * files from folders, and decoding settings text given as UTF-8 or GB18030. Get_NextToken runs
 * under a MessageScript, which records the message boxes the helper raises so the test can inspect
 * their text, title and icon.
 */
#include "common/TextUtil.h"

#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace common;
using platform::ui::MessageScript;

namespace {

// Get_FilePath drops the trailing separator, while Get_FileDir keeps one only at a root or drive:
// "C:\plan.mdb" gives "C:" and "C:\", and a bare name gives "" and "\".
TEST(TextUtil, PathHelpersWithEitherSeparator) {
    struct Case {
        const char* path;
        const char* filePath;
        const char* fileName;
        const char* fileDir;
    } cases[] = {
        {"C:\\data\\plan.mdb", "C:\\data", "plan.mdb", "C:\\data"},
        {"C:\\plan.mdb", "C:", "plan.mdb", "C:\\"},
        {"plan.mdb", "", "plan.mdb", "\\"},
        {"C:\\data\\", "C:\\data", "", "C:\\data"},
        {"/home/u/plan.mdb", "/home/u", "plan.mdb", "/home/u"},
        {"/plan.mdb", "", "plan.mdb", "/"},
        {"/a/b\\c.mdb", "/a/b", "c.mdb", "/a/b"},
    };
    for (const auto& c : cases) {
        const QString p = QString::fromUtf8(c.path);
        EXPECT_EQ(Get_FilePath(p), QString::fromUtf8(c.filePath)) << c.path;
        EXPECT_EQ(Get_FileName(p), QString::fromUtf8(c.fileName)) << c.path;
        EXPECT_EQ(Get_FileDir(p), QString::fromUtf8(c.fileDir)) << c.path;
    }
    // The last "." anywhere counts, also in a folder name.
    EXPECT_EQ(Set_FileExt(QStringLiteral("/data/v1.2/plan"), QStringLiteral("txt")),
              QStringLiteral("/data/v1.txt"));
    EXPECT_EQ(Set_FileExt(QStringLiteral("/data/plan.mdb"), QStringLiteral("txt")),
              QStringLiteral("/data/plan.txt"));
    // Without a dot, the new extension is appended after one.
    EXPECT_EQ(Set_FileExt(QStringLiteral("plan"), QStringLiteral("xls")),
              QStringLiteral("plan.xls"));
}

TEST(TextUtil, TextHelpers) {
    // Each Chinese character counts as two: 2 × 2 + 2 = 6.
    EXPECT_EQ(Get_AnsiLen(QStringLiteral("中文ab")), 6);
    EXPECT_EQ(Get_AnsiLen(QString()), 0);
    // Matches overlap and are case-sensitive: "aa" occurs in "aaa" at positions 0 and 1, and an
    // empty needle counts every character.
    EXPECT_EQ(StrChrNum(QStringLiteral("aaa"), QStringLiteral("aa")), 2);
    EXPECT_EQ(StrChrNum(QStringLiteral("abc"), QStringLiteral("x")), 0);
    EXPECT_EQ(StrChrNum(QStringLiteral("1,4,116.3,39.4,"), QStringLiteral(",")), 4);
    EXPECT_EQ(StrChrNum(QStringLiteral("abc"), QString()), 3);
    EXPECT_EQ(StrChrNum(QStringLiteral("Aa"), QStringLiteral("a")), 1);
    EXPECT_EQ(Del_CRLF(QStringLiteral("\r\n\n\r")), QString());
    EXPECT_EQ(Del_CRLF(QStringLiteral("a\r\nb")), QStringLiteral("ab"));
    // A tab is removed and a final CRLF kept, while a CRLF inside the text is removed.
    EXPECT_EQ(Clean_CellText(QStringLiteral("a\tb\r\n")), QStringLiteral("ab\r\n"));
    EXPECT_EQ(Clean_CellText(QStringLiteral("a\r\nb")), QStringLiteral("ab"));
    EXPECT_EQ(Trim_Dot(QStringLiteral("abc.")), QStringLiteral("abc"));
    EXPECT_EQ(Trim_Dot(QStringLiteral("a.b")), QStringLiteral("a.b"));
    EXPECT_EQ(Trim_Dot(QString()), QString());
}

// Each replacement restarts the search from the start: "xxxx" becomes "xxx", then "xx", then "x".
TEST(TextUtil, StrReplaceRestartsAndAlwaysEnds) {
    struct Case {
        const char* text;
        const char* searched;
        const char* replacement;
        const char* result;
    } cases[] = {
        {"abc", "x", "y", "abc"},
        {"a;b;c;", ";", " ", "a b c "},
        {"aab", "ab", "b", "b"}, // the restart finds the occurrence the replacement made
        {"MID(MID(", "MID(", "SUBSTR(", "SUBSTR(SUBSTR("},
        {"aaa", "a", "", ""},
        {"ab", "a", "aa", "aab"}, // replacement holds the searched text: one pass
        {"abc", "", "x", "abc"},  // empty searched text
        {"xxxx", "xx", "x", "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Str_Replace(QString::fromUtf8(c.text), QString::fromUtf8(c.searched),
                              QString::fromUtf8(c.replacement)),
                  QString::fromUtf8(c.result))
            << c.text;
}

TEST(TextUtil, NextToken) {
    MessageScript script;
    const QString t = QStringLiteral("1,22,");
    QString tok = QStringLiteral("keep");
    // Positions are 1-based and the result is the position after the comma: "1" ends at the comma
    // at 2, so 3 comes back.
    EXPECT_EQ(Get_NextToken(t, 1, tok), 3);
    EXPECT_EQ(tok, QStringLiteral("1"));
    EXPECT_EQ(Get_NextToken(t, 3, tok), 6);
    EXPECT_EQ(tok, QStringLiteral("22"));
    // Starting past the end returns -1 and leaves the token as it was, while a last token without
    // its comma returns -1 and empties it.
    EXPECT_EQ(Get_NextToken(t, 6, tok), -1);
    EXPECT_EQ(tok, QStringLiteral("22"));
    EXPECT_EQ(Get_NextToken(QStringLiteral("1,,3"), 3, tok), 4);
    EXPECT_EQ(tok, QString());
    tok = QStringLiteral("x");
    EXPECT_EQ(Get_NextToken(QStringLiteral("1,2"), 3, tok), -1);
    EXPECT_EQ(tok, QString());
    EXPECT_TRUE(script.shown().empty());
    // A negative start returns 0 and raises one warning box, the only message in this test.
    EXPECT_EQ(Get_NextToken(t, -1, tok), 0);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("坐标数据异常，请检查！"));
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("提示"));
    EXPECT_EQ(script.shown()[0].icon, platform::ui::Icon::Warning);
}

TEST(TextUtil, FileExists) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.sys"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    EXPECT_TRUE(File_Exists(file));
    // A trailing slash after a file still finds it; a folder, with or without one, does not count.
    EXPECT_TRUE(File_Exists(file + u'/'));
    EXPECT_FALSE(File_Exists(dir.path()));
    EXPECT_FALSE(File_Exists(dir.path() + u'/'));
    EXPECT_FALSE(File_Exists(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(File_Exists(QString()));
}

} // namespace

TEST(TextUtil, SettingsTextInEitherEncoding) {
    const QString text = QStringLiteral("[DATABASE]\r\nDSN=demo/示范规划.mdb\r\n");
    QStringEncoder gbk("GB18030");
    ASSERT_TRUE(gbk.isValid());
    const QByteArray legacy = gbk.encode(text);
    ASSERT_NE(legacy, text.toUtf8()); // the case is only a case when the bytes differ
    // The UTF-8 bytes and the GB18030 bytes both decode to the same text; empty bytes give an
    // empty string.
    EXPECT_EQ(common::decodeSettingsText(text.toUtf8()), text);
    EXPECT_EQ(common::decodeSettingsText(legacy), text);
    EXPECT_EQ(common::decodeSettingsText(QByteArray()), QString());
}
