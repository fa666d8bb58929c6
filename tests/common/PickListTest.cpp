// The word filter of the pickers and the rows the list shows through it.
#include "common/Pinyin.h"
#include "common/PickList.h"
#include "tests/support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using common::Pick_Row_Rec;

common::Pick_Row_Rec row(const QString& type, const QString& name, const QString& initials,
                 const QString& mineral = {}) {
    common::Pick_Row_Rec r;
    r[2] = type;
    r[3] = name;
    r[4] = initials;
    r[16] = mineral;
    return r;
}

std::vector<common::Pick_Row_Rec> fixture() {
    return {row("一般矿区（勘查区）", "河北铁矿区", "hbtkq", "铁"),
            row("一般矿区（勘查区）", "河南金矿区", "hnjkq", "金"),
            row("省级重点矿区（勘查区）", "湖北磷矿区", "hblkq", "磷"),
            row({}, {}, {})};
}

QStringList shownNames(common::PickFilterModel& m) {
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.record(r)[3];
    return out;
}

TEST(PickerFilter, WordsMustEachOccurInSearchTextAOrB) {
    struct Case {
        const char* box;
        int position;
        QStringList names;
    } cases[] = {
        {"", 0, {"河北铁矿区", "河南金矿区", "湖北磷矿区", ""}},
        // 河北 is in the name of the first row only; hb in the initials of
        // the first and third; both words must occur.
        {"河北 hb", 0, {"河北铁矿区"}},
        {"河北 HB", 0, {"河北铁矿区"}},
        {"hb", 0, {"河北铁矿区", "湖北磷矿区"}},
        {"  HB  ", 0, {"河北铁矿区", "湖北磷矿区"}},
        // Blanks only: one empty word, which every non-empty text holds.
        {"   ", 0, {"河北铁矿区", "河南金矿区", "湖北磷矿区"}},
        // Two blanks in a row give an empty word, not a split that drops it.
        {"矿区  金", 0, {"河南金矿区"}},
        {"省级", 0, {"湖北磷矿区"}},
        // Position 1 searches the name and its initials only.
        {"省级", 1, {}},
        {"hn", 1, {"河南金矿区"}},
        // Position 2 the type.
        {"省级", 2, {"湖北磷矿区"}},
        {"无此区", 0, {}},
    };
    for (const auto& c : cases) {
        common::PickRowModel src({{"序号", 600, common::CellAlign::Centre, -1},
                                   {"区域名称", 3500, common::CellAlign::Left, 3}});
        src.setRows(fixture());
        common::PickFilterModel m(&src);
        m.setPosition(c.position);
        m.setBoxText(QString::fromUtf8(c.box));
        EXPECT_EQ(shownNames(m), c.names) << c.box << " @" << c.position;
    }
}

TEST(PickerFilter, ShownRowsAreNumberedFromOneInTheirOrder) {
    common::PickRowModel src({{"序号", 600, common::CellAlign::Centre, -1},
                               {"区域名称", 3500, common::CellAlign::Left, 3}});
    src.setRows(fixture());
    common::PickFilterModel m(&src);
    m.setBoxText(QStringLiteral("hb"));
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.data(m.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("1"));
    EXPECT_EQ(m.data(m.index(1, 0), Qt::DisplayRole).toString(), QStringLiteral("2"));
    EXPECT_EQ(m.data(m.index(1, 1), Qt::DisplayRole).toString(), QStringLiteral("湖北磷矿区"));
    EXPECT_EQ(src.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("区域名称"));
}

TEST(PickerFilter, OnlyLatinLettersAreUpperCased) {
    EXPECT_EQ(common::upperLatin(QStringLiteral("ab河zé1")), QStringLiteral("AB河Zé1"));
    EXPECT_EQ(common::filterWords(QString()), QStringList());
    EXPECT_EQ(common::filterWords(QStringLiteral(" a  b ")),
              (QStringList{QStringLiteral("A"), QString(), QStringLiteral("B")}));
}

TEST(PickerFilter, TheNameIsCleanedAndItsInitialsKept) {
    ASSERT_TRUE(common::loadAbitFile(QDir(testsupport::programDir()).filePath("ABIT.SYS")));
    common::Pick_Row_Rec r;
    common::setPickName(r, QStringLiteral("河北\r\n铁矿"));
    EXPECT_EQ(r[3], QStringLiteral("河北铁矿"));
    EXPECT_EQ(r[4], QStringLiteral("hbtk"));
}

} // namespace
