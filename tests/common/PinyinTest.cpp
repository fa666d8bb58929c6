#include "common/Pinyin.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace common;

namespace {

QString gb(unsigned lead, unsigned trail) {
    QStringDecoder dec("GB2312");
    const char b[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    return dec.decode(QByteArrayView(b, 2));
}

QString writeTable(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("ABIT.SYS"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

TEST(Pinyin, GeneratedTableGivesInitials) {
    ASSERT_TRUE(loadAbitFile(QStringLiteral(ZEN_PROGRAM_DIR "/ABIT.SYS")));
    EXPECT_EQ(ABIT_Table.size(), 72 * 94);
    const std::pair<const char*, const char*> cases[] = {
        {"中国", "zg"},
        {"矿产AB12", "kcAB12"},
        {"山东省青岛市", "sdsqds"},
        {"黄岛区 铁矿", "hdq tk"},
        {"，Ａ", "，Ａ"},
        {"啊", "a"},
        {"", ""},
        {"😀煤", "😀m"},
        {"綫", "綫"}, // outside GB2312
    };
    for (const auto& [text, key] : cases)
        EXPECT_EQ(Get_PYCode(QString::fromUtf8(text)), QString::fromUtf8(key)) << text;
}

// Characters of several readings take the one their place in the first
// level is ordered under, whatever reading Unihan names first.
TEST(Pinyin, FirstLevelKeysFollowItsPinyinOrder) {
    ASSERT_TRUE(loadAbitFile(QStringLiteral(ZEN_PROGRAM_DIR "/ABIT.SYS")));
    const std::pair<const char*, const char*> cases[] = {
        {"长坑", "ck"},
        {"长沙", "cs"},
        {"厦门", "xm"},
        {"六安", "la"},
        {"蚌埠", "bb"},
        {"乐平", "lp"},
        {"曲阜", "qf"},
        {"曾家坝", "zjb"},
        {"槛泉", "jq"},
        {"茄子河", "qzh"},
        // 重 and 单 stand among the zh- and d-readings of the first level.
        {"重庆", "zq"},
        {"单县", "dx"},
        // Second level: the character's own reading.
        {"亳州", "bz"},
        {"漯河", "lh"},
    };
    for (const auto& [text, key] : cases)
        EXPECT_EQ(Get_PYCode(QString::fromUtf8(text)), QString::fromUtf8(key)) << text;

    // The first level (rows 16 to 55) never goes back in the alphabet.
    const int level1 = (0xD8 - 0xB0) * 94;
    int previous = 0;
    for (int i = 0; i < level1; ++i) {
        const int letter = static_cast<unsigned char>(ABIT_Table[i]);
        ASSERT_GE(letter, previous) << "cell " << std::hex << (0xB0 + i / 94) << (0xA1 + i % 94);
        previous = letter;
    }
    EXPECT_EQ(previous, 'z' - 'a');
}

TEST(Pinyin, CellIndexes) {
    QTemporaryDir dir;
    QByteArray table(95, 25);
    table[0] = 0;  // 0xB0A1
    table[93] = 1; // 0xB0FE
    table[94] = 2; // 0xB1A1
    ASSERT_TRUE(loadAbitFile(writeTable(dir, table)));
    EXPECT_EQ(Get_PYCode(gb(0xB0, 0xA1)), QStringLiteral("a"));
    EXPECT_EQ(Get_PYCode(gb(0xB0, 0xFE)), QStringLiteral("b"));
    EXPECT_EQ(Get_PYCode(gb(0xB1, 0xA1)), QStringLiteral("c"));
    // Beyond the table's end: unchanged.
    EXPECT_EQ(Get_PYCode(gb(0xB1, 0xA2)), gb(0xB1, 0xA2));
    // Punctuation rows (lead 0xA1 to 0xAF) give a negative index: unchanged.
    EXPECT_EQ(Get_PYCode(gb(0xA3, 0xAC)), gb(0xA3, 0xAC));
}

TEST(Pinyin, TableFileMustFitTheLayout) {
    QTemporaryDir dir;
    EXPECT_FALSE(loadAbitFile(dir.filePath(QStringLiteral("missing"))));
    EXPECT_TRUE(ABIT_Table.isEmpty());
    EXPECT_FALSE(loadAbitFile(writeTable(dir, QByteArray())));
    EXPECT_FALSE(loadAbitFile(writeTable(dir, QByteArray(kAbitMaxBytes + 1, 0))));
    EXPECT_TRUE(loadAbitFile(writeTable(dir, QByteArray(kAbitMaxBytes, 0))));
    // Without a table every character passes through.
    ABIT_Table.clear();
    EXPECT_EQ(Get_PYCode(QStringLiteral("中国")), QStringLiteral("中国"));
}

} // namespace
