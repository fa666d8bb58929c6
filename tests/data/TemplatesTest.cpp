// The workbook templates of the program folder: the sheets the writers fill
// by position, the names the manual instructions refer to, and the heading
// rows the written columns line up with.
#include "RawDb.h"

#include "platform/workbook/Workbook.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include <iconv.h>

#include <map>
#include <utility>

namespace {
using namespace datatest;

// Headings of row 2 from column A up to the first empty cell.
QStringList headings(const platform::workbook::Worksheet* sheet) {
    QStringList h;
    for (int col = 1; !sheet->text(2, col).isEmpty(); ++col)
        h << sheet->text(2, col);
    return h;
}

TEST(Templates, AttachedTablesWorkbook) {
    platform::workbook::Workbook book;
    ASSERT_TRUE(book.open(programFile(QStringLiteral("excout.sys"))))
        << book.errorString().toStdString();
    // Worksheets 1 to 6 are the attached tables; the instructions for pasting
    // the text files by hand name the sheets 附表1区划 and 附表2已设探矿权.
    EXPECT_EQ(book.sheetNames(),
              QStringList({QStringLiteral("附表1区划"), QStringLiteral("附表2已设探矿权"),
                           QStringLiteral("附表3已设采矿权"), QStringLiteral("附表4拟设探矿权"),
                           QStringLiteral("附表5拟设采矿权"), QStringLiteral("附表6投放计划")}));
    ASSERT_EQ(book.sheetCount(), 6);
    // Column counts of the six tables; the cell above A3 is the one the
    // instructions name.
    const int columns[] = {10, 15, 17, 12, 11, 12};
    for (int i = 0; i < 6; ++i) {
        const QStringList h = headings(book.sheet(i));
        EXPECT_EQ(h.size(), columns[i]) << "附表" << i + 1;
        ASSERT_FALSE(h.isEmpty());
        EXPECT_EQ(h[0], i == 0 ? QStringLiteral("区域名称") : QStringLiteral("序号"))
            << "附表" << i + 1;
    }
}

TEST(Templates, CheckReportWorkbook) {
    platform::workbook::Workbook book;
    ASSERT_TRUE(book.open(programFile(QStringLiteral("extout.sys"))));
    EXPECT_EQ(book.sheetNames(),
              QStringList({QStringLiteral("封面"), QStringLiteral("探矿权汇总"),
                           QStringLiteral("采矿权汇总"), QStringLiteral("设置区划"),
                           QStringLiteral("已设探矿权"), QStringLiteral("已设采矿权"),
                           QStringLiteral("拟设探矿权"), QStringLiteral("拟设采矿权")}));
    // The result sheets receive grid columns 0 to 6 from A3.
    for (int i = 3; i < book.sheetCount(); ++i)
        EXPECT_EQ(headings(book.sheet(i)).size(), 7) << book.sheetNames()[i].toStdString();
}

TEST(Templates, ComparisonReportHeadingsMatchTheLayout) {
    platform::workbook::Workbook book;
    ASSERT_TRUE(book.open(programFile(QStringLiteral("expout.sys"))));
    ASSERT_GE(book.sheetCount(), 7);
    RawDb db(programFile(QStringLiteral("方案对比参数.sys")));
    const Rows rows = db.rows("SELECT 序号, 显示列数, 表头名称 FROM 对比参数 ORDER BY 序号");
    ASSERT_EQ(rows.size(), 6u);
    // Sheet t + 1 takes the grid of table t: 序号, then the shown columns
    // under the captions the window gives them.
    for (const auto& r : rows) {
        const int t = std::stoi(*r[0]);
        QStringList expected = QString::fromStdString(*r[2]).split(u',').mid(0, std::stoi(*r[1]));
        expected.prepend(QStringLiteral("序号"));
        EXPECT_EQ(headings(book.sheet(t)), expected) << "table " << t;
    }
}

TEST(Templates, GridWorkbookHasASheet) {
    platform::workbook::Workbook book;
    ASSERT_TRUE(book.open(programFile(QStringLiteral("tkres.sys"))));
    EXPECT_GE(book.sheetCount(), 1);
}

QString fromGbk(QByteArray bytes) {
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray out(bytes.size() * 2 + 4, '\0');
    char* src = bytes.data();
    char* dst = out.data();
    size_t inLeft = static_cast<size_t>(bytes.size());
    size_t outLeft = static_cast<size_t>(out.size());
    const size_t r = iconv(cd, &src, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1))
        return {};
    out.truncate(out.size() - static_cast<int>(outLeft));
    return QString::fromUtf8(out);
}

// (name, type) of the columns of an empty dBASE table, read from its header.
std::vector<std::pair<QString, char>> dbfColumns(const QByteArray& d) {
    std::vector<std::pair<QString, char>> cols;
    for (int off = 32; off + 32 <= d.size() && d[off] != '\r'; off += 32) {
        QByteArray name = d.mid(off, 11);
        name.truncate(name.indexOf('\0') < 0 ? 11 : name.indexOf('\0'));
        cols.emplace_back(fromGbk(name), d[off + 11]);
    }
    return cols;
}

TEST(Templates, GisAttributeTables) {
    // Column lists of the GIS export: "ID", then one column per exported field.
    const std::map<QString, QString> layouts = {
        {QStringLiteral("ppdbf.sys"),
         QStringLiteral(
             "ID,图面号,区块名称,勘查矿种,总面积,现勘查程度,风险类别,设置类型,勘查阶段")},
        {QStringLiteral("pmdbf.sys"),
         QStringLiteral("ID,图面号,矿区名称,开采矿种,矿区面积,设置类型")},
        {QStringLiteral("spdbf.sys"),
         QStringLiteral(
             "ID,图面号,许可证号,项目名称,申请人,勘查矿种,总面积,勘查阶段,有效期起,有效期止,"
             "发证机关")},
        {QStringLiteral("smdbf.sys"),
         QStringLiteral(
             "ID,图面号,许可证号,矿山名称,申请人,开采矿种,矿区面积,设计规模,规模单位,有效期起,"
             "有效期止,发证机关")},
        {QStringLiteral("famdbf.sys"),
         QStringLiteral(
             "ID,区域名称,区域类型,主要矿种,总面积,编制机关,批准机关,批准日期,批准文号")},
    };
    // Columns that take numbers or dates; every other column is text.
    const std::map<QString, char> kinds = {
        {QStringLiteral("ID"), 'N'},       {QStringLiteral("总面积"), 'N'},
        {QStringLiteral("矿区面积"), 'N'}, {QStringLiteral("设计规模"), 'N'},
        {QStringLiteral("有效期起"), 'D'}, {QStringLiteral("有效期止"), 'D'},
        {QStringLiteral("批准日期"), 'D'}};
    for (const auto& [file, layout] : layouts) {
        QFile f(programFile(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        const QByteArray d = f.readAll();
        ASSERT_GE(d.size(), 33) << file.toStdString();
        EXPECT_EQ(static_cast<unsigned char>(d[0]), 0x03) << file.toStdString();
        EXPECT_EQ(d.mid(4, 4), QByteArray(4, '\0')) << file.toStdString() << ": no records";
        EXPECT_EQ(static_cast<unsigned char>(d[29]), 77) << file.toStdString() << ": GBK";
        QStringList names;
        for (const auto& [name, type] : dbfColumns(d)) {
            names << name;
            const auto k = kinds.find(name);
            EXPECT_EQ(type, k == kinds.end() ? 'C' : k->second) << name.toStdString();
        }
        EXPECT_EQ(names.join(u','), layout) << file.toStdString();
    }
}

} // namespace
