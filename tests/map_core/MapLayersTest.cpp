// The layer table: defaults, the layer settings file read and written, the
// visibility mask and the filter reset.
#include "map/core/MapLayers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace {

using namespace map;

// Returns an empty array when the file cannot be opened, so a missing file and an empty file look
// the same to the assertions that use it.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper returns only from the helper, so a failed open skips the write but
// the calling test keeps running and fails later on the content.
void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// The seven style values of a layer, for comparing whole tables.
std::string styles(const Map_Layer_Table& t) {
    std::string s;
    // Writes one line per layer with the seven style numbers separated by blanks. Two tables give
    // equal strings only when every style field matches in every layer. Names, filters and label
    // texts are left out of the comparison.
    for (int i = 0; i < Map_Layer_Count; ++i) {
        const Map_Layer_Rec& l = t[i];
        s += std::to_string(l.BackColor) + " " + std::to_string(l.Display) + " " +
             std::to_string(l.Note) + " " + std::to_string(l.SNo) + " " +
             std::to_string(l.LineWidth) + " " + std::to_string(l.ForeColor) + " " +
             std::to_string(l.Note_No) + "\n";
    }
    return s;
}

// The settings file does not exist yet, so Init_Map_Layers fills the table with defaults and
// creates the file. The test then checks the file's exact text and the table's values.
TEST(MapLayers, FirstStartWritesTheDefaultFileOfFortyEightLines) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FORMULA_MAP.ini"));
    Map_Layer_Table t;
    Init_Map_Layers(t, path);
    const QByteArray text = readFile(path);
    // Six layers of eight lines each (seven keys and a blank line) make 48 lines. Splitting on LF
    // alone leaves the CR on each piece and adds one empty piece after the last LF.
    const QList<QByteArray> lines = text.split('\n');
    // 48 lines ended by CR LF: the split leaves one empty tail.
    ASSERT_EQ(lines.size(), 49);
    // The last block's blank line follows its Note_No line, so the text ends in two CR LF pairs.
    EXPECT_TRUE(text.endsWith("\r\n\r\n"));
    const char* expected[] = {"MapLayer_BackColor-1=-1",
                              "MapLayer_Display-1=1",
                              "MapLayer_Note-1=0",
                              "MapLayer_SNo-1=1",
                              "MapLayer_LineWidth-1=2",
                              "MapLayer_ForeColor-1=0",
                              "Note_No-1=1",
                              ""};
    // Only the first block is compared line by line. The loop below checks the BackColor, SNo,
    // LineWidth, ForeColor and Note_No lines of all six blocks at offsets n*8, n*8+3 to n*8+6, and
    // does not check Display or Note after the first block.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(lines[i], QByteArray(expected[i]) + "\r") << i;
    const int back[] = {-1, -1, 16761024, 13158655, 16711680, 255};
    const int width[] = {2, 4, 1, 1, 1, 1};
    const int fore[] = {0, 8421376, 0, 0, 0, 0};
    const int noteNo[] = {1, 1, 3, 3, 2, 2};
    for (int n = 0; n < 6; ++n) {
        const QByteArray d = QByteArray::number(n + 1);
        EXPECT_EQ(lines[n * 8],
                  "MapLayer_BackColor-" + d + "=" + QByteArray::number(back[n]) + "\r");
        EXPECT_EQ(lines[n * 8 + 3], "MapLayer_SNo-" + d + "=" + d + "\r");
        EXPECT_EQ(lines[n * 8 + 4],
                  "MapLayer_LineWidth-" + d + "=" + QByteArray::number(width[n]) + "\r");
        EXPECT_EQ(lines[n * 8 + 5],
                  "MapLayer_ForeColor-" + d + "=" + QByteArray::number(fore[n]) + "\r");
        EXPECT_EQ(lines[n * 8 + 6], "Note_No-" + d + "=" + QByteArray::number(noteNo[n]) + "\r");
    }
    // Besides the file, the table itself must hold the defaults in every style field.
    EXPECT_EQ(styles(t), styles(Default_Map_Layers()));
    EXPECT_EQ(t[2].Name, QStringLiteral("已设探矿权区"));
    EXPECT_EQ(t[4].Note_Field[1], QStringLiteral("图面号"));
}

TEST(MapLayers, ReadingTheFileLineByLine) {
    struct Case {
        const char* text;
        int layer;
        const char* field;
        int value;
        const char* what;
    };
    // Each case feeds one text to a fresh default table. A layer of -1 means the text must change
    // no style at all. Otherwise exactly one field of that layer must take the given value. The
    // what strings state the rule each case exercises.
    const Case cases[] = {
        {"MapLayer_Display-3=0", 2, "Display", 0, "a hidden layer"},
        {"MapLayer_Note-2=1.0", 1, "Note", 1, "1.0 is 1"},
        {"MapLayer_Note-2=2", 1, "Note", 0, "2 is not 1"},
        {"MapLayer_Display-1=abc", 0, "Display", 0, "no number reads as 0"},
        {"MapLayer_BackColor-5=  12345  ", 4, "BackColor", 12345, "blanks around the value"},
        {"MapLayer_BackColor-5=xyz", 4, "BackColor", 0, "no number: black"},
        {"MapLayer_SNo-6=2.5", 5, "SNo", 2, "halves to even"},
        {"MapLayer_SNo-6=3.5", 5, "SNo", 4, "halves to even, up"},
        {"MapLayer_ForeColor-4=1e12", 3, "ForeColor", 2147483647, "held at 32 bits"},
        {"maplayer_display-3=0", 2, "Display", 1, "other letter case is no key"},
        {"MapLayer_Display-7=0", -1, "", 0, "layer 7 does not exist"},
        {"MapLayer_Display-0=0", -1, "", 0, "layer 0 does not exist"},
        {"MapLayer_Display-a=0", -1, "", 0, "a letter for the layer"},
        {"MapLayer_Display-3", -1, "", 0, "no ="},
        {"=0", -1, "", 0, "= first"},
        {"3=0", -1, "", 0, "= second: no key"},
        {"MapLayer_Display_3=0", 2, "Display", 0, "the character before the digit is not read"},
        {"MapLayer_Display-3=1\r\nMapLayer_Display-3=0", 2, "Display", 0, "the later line wins"},
        {"Filter-3=1", -1, "", 0, "an unknown key"},
    };
    const Map_Layer_Table defaults = Default_Map_Layers();
    for (const Case& c : cases) {
        // A fresh default table for every case keeps one case's change from carrying into the
        // next.
        Map_Layer_Table t = Default_Map_Layers();
        Apply_Map_Ini_Text(t, QString::fromLatin1(c.text));
        if (c.layer < 0) {
            EXPECT_EQ(styles(t), styles(defaults)) << c.what;
            continue;
        }
        const Map_Layer_Rec& l = t[c.layer];
        const std::string f = c.field;
        // The chosen field is widened to long long, so bool fields such as Display compare as 0 or
        // 1 against the int expected value.
        const long long got = f == "Display"     ? l.Display
                              : f == "Note"      ? l.Note
                              : f == "BackColor" ? l.BackColor
                              : f == "ForeColor" ? l.ForeColor
                              : f == "SNo"       ? l.SNo
                                                 : l.LineWidth;
        EXPECT_EQ(got, c.value) << c.what;
        // Nothing else changed.
        Map_Layer_Table back = t;
        // Copying the default record back over the tested layer undoes the one expected change.
        // Any remaining difference from the defaults would then come from another field or another
        // layer.
        back[c.layer] = defaults[c.layer];
        EXPECT_EQ(styles(back), styles(defaults)) << c.what;
    }
}

// A hand-edited file must not set what the style dialog cannot: a width of
// 32767 pixels made every redraw take minutes.
TEST(MapLayers, ValuesBeyondTheDialogsAreHeldToItsRange) {
    struct Case {
        const char* text;
        int layer;
        const char* field;
        int value;
    };
    // The cases show the limits. LineWidth and SNo are held to 1..6. Note_No is held to 1 up to
    // the layer's count of label texts: 3 for layer 3, 2 for layer 5, 1 for layer 1. A value with
    // no number reads as 0 and is then raised to 1, and 5.5 rounds to 6, which stays within range.
    const Case cases[] = {
        {"MapLayer_LineWidth-3=32767", 2, "LineWidth", 6},
        {"MapLayer_LineWidth-3=99999", 2, "LineWidth", 6},
        {"MapLayer_LineWidth-3=7", 2, "LineWidth", 6},
        {"MapLayer_LineWidth-3=0", 2, "LineWidth", 1},
        {"MapLayer_LineWidth-3=-5", 2, "LineWidth", 1},
        {"MapLayer_LineWidth-3=-1e300", 2, "LineWidth", 1},
        {"MapLayer_LineWidth-3=xyz", 2, "LineWidth", 1},
        {"MapLayer_LineWidth-3=5.5", 2, "LineWidth", 6},
        {"MapLayer_SNo-2=32767", 1, "SNo", 6},
        {"MapLayer_SNo-2=7", 1, "SNo", 6},
        {"MapLayer_SNo-2=0", 1, "SNo", 1},
        {"MapLayer_SNo-2=-32768", 1, "SNo", 1},
        {"Note_No-3=32767", 2, "Note_No", 3},
        {"Note_No-3=0", 2, "Note_No", 1},
        {"Note_No-3=-2", 2, "Note_No", 1},
        {"Note_No-5=3", 4, "Note_No", 2}, // two label texts only
        {"Note_No-1=2", 0, "Note_No", 1}, // one only
        {"Note_No-5=2", 4, "Note_No", 2},
        {"MapLayer_LineWidth-3=4", 2, "LineWidth", 4},
        {"MapLayer_SNo-2=5", 1, "SNo", 5},
    };
    for (const Case& c : cases) {
        Map_Layer_Table t = Default_Map_Layers();
        Apply_Map_Ini_Text(t, QString::fromLatin1(c.text));
        const Map_Layer_Rec& l = t[c.layer];
        const std::string f = c.field;
        // Only three fields are tested, so any field other than SNo or Note_No selects LineWidth.
        EXPECT_EQ(f == "SNo" ? l.SNo : f == "Note_No" ? l.Note_No : l.LineWidth, c.value) << c.text;
    }
}

TEST(MapLayers, AnEmptyFileKeepsTheDefaultsAndIsNotRewritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FORMULA_MAP.ini"));
    // An empty byte array creates the file with zero bytes.
    writeFile(path, {});
    Map_Layer_Table t;
    // An existing empty file counts as read. The table keeps the defaults, and the file is left
    // empty instead of being filled with default text.
    Init_Map_Layers(t, path);
    EXPECT_EQ(styles(t), styles(Default_Map_Layers()));
    EXPECT_TRUE(readFile(path).isEmpty());
}

TEST(MapLayers, StylesWrittenAreReadAtTheNextStart) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FORMULA_MAP.ini"));
    Map_Layer_Table t;
    Init_Map_Layers(t, path);
    // Every value set here differs from its default, so a field the writer skipped or the reader
    // ignored would show up as a difference. For example, layer 6's SNo goes from 6 to 2 and layer
    // 2's LineWidth goes from 4 to 6.
    t[4].BackColor = 65280;
    t[2].Display = false;
    t[0].Note = true;
    t[5].SNo = 2;
    t[1].SNo = 6;
    t[1].LineWidth = 6;
    t[3].ForeColor = 128;
    t[3].Note_No = 1;
    ASSERT_TRUE(Write_Map_Ini(t, path));
    Map_Layer_Table next;
    Init_Map_Layers(next, path);
    EXPECT_EQ(styles(next), styles(t));
    // Only styles are kept: names and filters come from the defaults.
    EXPECT_EQ(next[4].Filter_Count(), 8);
}

// A write that fails half-way (here: the file size limit) must leave the
// previous file whole; deleting it first and writing anew lost it.
TEST(MapLayers, AFailedWriteLeavesThePreviousFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FORMULA_MAP.ini"));
    Map_Layer_Table t = Default_Map_Layers();
    t[4].BackColor = 65280;
    ASSERT_TRUE(Write_Map_Ini(t, path));
    const QByteArray before = readFile(path);
    // A file over 200 bytes is sure to exceed the 100-byte limit set below, so the second write
    // cannot complete.
    ASSERT_GT(before.size(), 200);

    t[4].BackColor = 255;
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Ignoring SIGXFSZ makes a write past the size limit fail with an error instead of ending the
    // test process, which is the signal's default action.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = Write_Map_Ini(t, path);
    // The limit and the signal handler are restored right after the write, so the reads below and
    // all later tests run without the 100-byte cap.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    // Byte-for-byte equality shows the failed write neither truncated nor partly overwrote the
    // earlier file.
    EXPECT_EQ(readFile(path), before);
    // Nothing left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("FORMULA_MAP.ini")});
}

TEST(MapLayers, MaskSetsVisibility) {
    struct Case {
        const char16_t* mask;
        const char* shown;
    };
    // Each character sets one layer in order. '1' shows the layer and any other character hides
    // it. Layers past the end of the mask are hidden, and characters past the sixth are ignored.
    // For example, "1x1 11" gives 101011.
    const Case cases[] = {
        {u"111111", "111111"}, {u"11", "110000"},      {u"", "000000"},
        {u"1x1 11", "101011"}, {u"0000001", "000000"},
    };
    for (const Case& c : cases) {
        Map_Layer_Table t = Default_Map_Layers();
        Set_Layer_Display_Mask(t, QStringView(c.mask));
        std::string got;
        for (int i = 0; i < Map_Layer_Count; ++i)
            got += t[i].Display ? '1' : '0';
        EXPECT_EQ(got, c.shown) << QString::fromUtf16(c.mask).toStdString();
    }
}

TEST(MapLayers, FilterResetTurnsEveryFilterOffAndKeepsStyles) {
    Map_Layer_Table t = Default_Map_Layers();
    // These are the default filter field counts per layer. Filter_Flag is true exactly where a
    // layer has at least one field, and the three per-field arrays all have that many entries.
    const int counts[] = {0, 0, 2, 1, 8, 2};
    for (int i = 0; i < Map_Layer_Count; ++i) {
        EXPECT_EQ(t[i].Filter_Count(), counts[i]) << i;
        EXPECT_EQ(t[i].Filter_Flag, counts[i] > 0) << i;
        EXPECT_EQ(t[i].Filter_Active.size(), std::size_t(counts[i]));
        EXPECT_EQ(t[i].Filter_Allowed.size(), counts[i]);
        EXPECT_EQ(t[i].Filter_Values.size(), counts[i]);
    }
    EXPECT_EQ(t[4].Filter_Field[5], QStringLiteral("计划投放年度"));
    t[4].Filter_Active[1] = true;
    t[4].Filter_Allowed[1] = QStringLiteral("空白区新设");
    t[4].BackColor = 77;
    // The reset clears every active flag and allowed text but keeps the style fields, so BackColor
    // stays 77.
    Init_Layer_Filter_Fields(t);
    EXPECT_FALSE(t[4].Filter_Active[1]);
    EXPECT_TRUE(t[4].Filter_Allowed[1].isEmpty());
    EXPECT_EQ(t[4].BackColor, 77);
}

} // namespace
