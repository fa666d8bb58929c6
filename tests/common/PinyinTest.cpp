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
