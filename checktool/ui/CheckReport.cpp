/*
 * Turns the check's result lists and statistics into a report. writeExcelReport fills a copy of
 * the workbook template directly. writeTextReport copies the template and writes GBK text files
 * beside it for pasting by hand, and excelInstructions produces the steps for doing so. Row 0 of
 * every table is its header, so each loop starts at row 1. The error summary and catalogue
 * builders produce plain row lists whose first row is the header.
 */
#include "checktool/ui/CheckReport.h"

#include "common/Runtime.h"
#include "common/TextUtil.h"
#include "common/ui/GridOutput.h"
#include "platform/workbook/Workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace checktool {

namespace wb = platform::workbook;

// Year, month and day are written unpadded.
QString checkDateLine(const QDate& day) {
    return QStringLiteral("检查日期：%1年%2月%3日").arg(day.year()).arg(day.month()).arg(day.day());
}

// Gives the data-row count and the sums of the error and warning columns over every row, hidden
// ones included. Cells are parsed with Val and the sums cut to whole numbers.
QStringList coverCounts(const ResultTable& t) {
    double errors = 0, warnings = 0;
    for (int r = 1; r < t.rowCount(); ++r) {
        errors += common::Val(t.cell(r, ColErrors));
        warnings += common::Val(t.cell(r, ColWarnings));
    }
    return {QString::number(t.dataRowCount()), QString::number(qint64(errors)),
            QString::number(qint64(warnings))};
}

namespace {

// Always false, so callers can return it directly. why may be null.
bool failWith(QString* why, const QString& text) {
    if (why)
        *why = text;
    return false;
}

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// A count or a sum goes into the sheet as a number, any other text as text
// (map numbers and codes keep their digits as written).
void putCell(wb::Worksheet& sheet, int row, int col, const QString& text, bool number) {
    // An empty or non-numeric text is written as text even when a number is asked for.
    if (number && !text.isEmpty() && common::IsNumeric(text)) {
        sheet.setNumber(row, col, common::Val(text));
        return;
    }
    common::Set_ExcelCell(sheet, row, col, text);
}

} // namespace

// The first result table must have a data row, because its row 1 name is placed in cover cell (4,
// 2). Its counts go in rows 8 and on, one per table, in columns 4 to 6, and the check date goes in
// cell (14, 2). Sheets 1 and 2 take the two statistics tables and sheets 3 and on the result
// tables.
bool writeExcelReport(const QString& templatePath, const QString& fileName, const PlanLists& lists,
                      const QDate& day, QString* why) {
    if (lists.results[0].rowCount() < 2)
        return failWith(why, QStringLiteral("设置区划的列表是空的，报告没有封面内容。"));
    wb::Workbook book;
    if (!book.open(templatePath))
        return failWith(why, QStringLiteral("无法读取报告模板“%1”：%2")
                                 .arg(native(templatePath), book.errorString()));
    if (book.sheetCount() < 8)
        return failWith(why,
                        QStringLiteral("报告模板“%1”的工作表不足8个。").arg(native(templatePath)));
    wb::Worksheet* cover = book.sheet(0);
    common::Set_ExcelCell(*cover, 4, 2, lists.results[0].cell(1, ColName));
    for (int k = 0; k < kTableCount; ++k) {
        const QStringList v = coverCounts(lists.results[k]);
        for (int i = 0; i < 3; ++i)
            cover->setNumber(8 + k, 4 + i, common::Val(v[i]));
    }
    common::Set_ExcelCell(*cover, 14, 2, checkDateLine(day));
    for (int s = 0; s < 2; ++s) {
        wb::Worksheet* sheet = book.sheet(1 + s);
        const StatTable& t = lists.stats[s];
        int r = 5;
        // Statistics rows start at sheet row 5. Column 1 is always text; the other columns become
        // numbers when numeric.
        for (int i = 1; i < t.rowCount(); ++i, ++r)
            for (int c = 0; c < t.columns; ++c)
                putCell(*sheet, r, c + 1, t.rows[i][c], c != 1);
        // Borders are set only when at least one row was written.
        if (r > 5)
            sheet->setBorders(wb::CellRange(5, 1, r - 1, t.columns));
        sheet->setPrintFitToWidth(true);
    }
    for (int k = 0; k < kTableCount; ++k) {
        wb::Worksheet* sheet = book.sheet(3 + k);
        const ResultTable& t = lists.results[k];
        int r = 3;
        // Hidden rows are skipped, so sheet rows stay contiguous from row 3.
        for (int i = 1; i < t.rowCount(); ++i) {
            if (!t.rows[i].shown())
                continue;
            for (int c = 0; c <= ColSpatialShown; ++c)
                putCell(*sheet, r, c + 1, t.cell(i, c),
                        c == ColSeq || c == ColErrors || c == ColWarnings);
            ++r;
        }
        if (r > 3)
            sheet->setBorders(wb::CellRange(3, 1, r - 1, 7));
        // Seven columns of long findings: across the page, one page wide.
        sheet->setPrintFitToWidth(true);
    }
    // The filled book is written to fileName; on failure why carries the workbook's error text.
    if (!book.save(fileName))
        return failWith(
            why, QStringLiteral("无法保存“%1”：%2").arg(native(fileName), book.errorString()));
    return true;
}

namespace {

// Each value is put in double quotes and the values are joined by tabs.
QString quotedLine(const QStringList& values) {
    QStringList q;
    for (const QString& v : values)
        q << QLatin1Char('"') + v + QLatin1Char('"');
    return q.join(QLatin1Char('\t'));
}

// GBK with CR LF, as the offices' machines read the files they paste.
bool writeLines(const QString& path, const QStringList& lines, QString* why) {
    QString bad;
    // gbkLines reports in bad any text it cannot encode, and nothing is written then.
    std::optional<QByteArray> joined = common::gbkLines(lines, path, &bad);
    if (!joined)
        return failWith(why, bad);
    QByteArray bytes = *joined;
    // The closing CR LF is added only for a non-empty list, so an empty list gives an empty file.
    if (!lines.isEmpty())
        bytes += "\r\n";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failWith(why,
                        QStringLiteral("无法写入文件“%1”：%2").arg(native(path), f.errorString()));
    if (f.write(bytes) != bytes.size() || !f.flush())
        return failWith(why,
                        QStringLiteral("无法写入文件“%1”：%2").arg(native(path), f.errorString()));
    return true;
}

} // namespace

bool writeTextReport(const QString& templatePath, const QString& fileName, const PlanLists& lists,
                     const QDate& day, QString* why) {
    // QFile::copy does not overwrite, so an existing target is removed first. The owner write
    // permission is added in case the template is read-only. Nothing is copied when the target is
    // the template itself.
    if (QFileInfo(fileName).absoluteFilePath() != QFileInfo(templatePath).absoluteFilePath()) {
        QFile::remove(fileName);
        if (!QFile::copy(templatePath, fileName))
            return failWith(why, QStringLiteral("无法把报告模板“%1”复制为“%2”。")
                                     .arg(native(templatePath), native(fileName)));
        QFile::setPermissions(fileName, QFile::permissions(fileName) | QFileDevice::WriteOwner);
    }
    // All text files go into the directory of fileName, under fixed names or table captions.
    const QDir dir = QFileInfo(fileName).absoluteDir();
    if (lists.results[0].rowCount() < 2) {
        // An empty cover file is still written, with its own failure ignored, so no older cover is
        // left behind.
        writeLines(dir.filePath(QStringLiteral("封面.txt")), {}, nullptr);
        return failWith(why, QStringLiteral("设置区划的列表是空的，报告没有封面内容。"));
    }
    // Cover lines: the name, one quoted count line per result table, then the date. The mode 1
    // instructions refer to these rows by position.
    QStringList cover{lists.results[0].cell(1, ColName)};
    for (const ResultTable& t : lists.results)
        cover << quotedLine(coverCounts(t));
    cover << checkDateLine(day);
    if (!writeLines(dir.filePath(QStringLiteral("封面.txt")), cover, why))
        return false;
    const QString statNames[2] = {QStringLiteral("探矿权汇总.txt"),
                                  QStringLiteral("采矿权汇总.txt")};
    for (int s = 0; s < 2; ++s) {
        QStringList lines;
        const StatTable& t = lists.stats[s];
        for (int i = 1; i < t.rowCount(); ++i)
            lines << quotedLine(t.rows[i]);
        // The first failed write stops the report; files written before it stay.
        if (!writeLines(dir.filePath(statNames[s]), lines, why))
            return false;
    }
    for (int k = 0; k < kTableCount; ++k) {
        QStringList lines;
        const ResultTable& t = lists.results[k];
        for (int i = 1; i < t.rowCount(); ++i) {
            if (!t.rows[i].shown())
                continue;
            QStringList v;
            for (int c = 0; c <= ColSpatialShown; ++c)
                v << t.cell(i, c);
            lines << quotedLine(v);
        }
        const QString name = planTable(k).caption + QStringLiteral(".txt");
        if (!writeLines(dir.filePath(name), lines, why))
            return false;
    }
    return true;
}

// Each description gets a candidate row, and counts[i] belongs to rows[i + 1]. A code is the four
// characters after each "[" in the field and spatial code columns: "[A012][B003]" counts both
// codes once. Codes not in the table are ignored.
std::vector<QStringList> buildErrorSummary(const CheckData& data, const PlanLists& lists) {
    std::vector<QStringList> rows;
    rows.push_back({QStringLiteral("错误编码"), QStringLiteral("字段名称"),
                    QStringLiteral("附表名称"), QStringLiteral("错误描述"), QStringLiteral("错 误"),
                    QStringLiteral("警 告")});
    struct Count {
        bool error;
        qint64 n = 0;
    };
    std::vector<Count> counts;
    for (const ErrorDesc& d : data.Error_Desc_Table) {
        rows.push_back({d.code, d.field, d.table, d.desc, QString(), QString()});
        counts.push_back({d.type == QStringLiteral("错误")});
    }
    // Every occurrence counts for every row of its code, hidden rows included.
    QHash<QString, std::vector<int>> byCode;
    for (int i = 0; i < int(data.Error_Desc_Table.size()); ++i)
        byCode[data.Error_Desc_Table[i].code].push_back(i);
    for (const ResultTable& t : lists.results)
        for (int r = 1; r < t.rowCount(); ++r) {
            const QString joined = t.cell(r, ColFieldCodes) + t.cell(r, ColSpatialCodes);
            int pos = 0;
            while ((pos = int(joined.indexOf(QLatin1Char('['), pos))) >= 0) {
                ++pos;
                const auto it = byCode.constFind(joined.mid(pos, 4));
                if (it != byCode.constEnd())
                    for (int i : *it)
                        ++counts[i].n;
            }
        }
    std::vector<QStringList> out{rows[0]};
    qint64 totalErrors = 0, totalWarnings = 0;
    // Descriptions never seen are dropped. An error row shows its count in the error column and
    // "-" in the warning column; any other type does the reverse.
    for (int i = 0; i < int(counts.size()); ++i) {
        if (counts[i].n == 0)
            continue;
        QStringList row = rows[i + 1];
        row[4] = counts[i].error ? QString::number(counts[i].n) : QStringLiteral("-");
        row[5] = counts[i].error ? QStringLiteral("-") : QString::number(counts[i].n);
        (counts[i].error ? totalErrors : totalWarnings) += counts[i].n;
        out.push_back(row);
    }
    QStringList total{
        QStringLiteral("合计"), QString(), QString(), QString(), QString(), QString()};
    // The total row is always appended, but its sums are filled only when some row was kept.
    if (out.size() > 1) {
        total[4] = QString::number(totalErrors);
        total[5] = QString::number(totalWarnings);
    }
    out.push_back(total);
    return out;
}

// One row per description, numbered from 1 in table order, after a header.
std::vector<QStringList> buildErrorCatalogue(const CheckData& data) {
    std::vector<QStringList> rows;
    rows.push_back({QStringLiteral("序号"), QStringLiteral("错误编码"), QStringLiteral("字段名称"),
                    QStringLiteral("附表名称"), QStringLiteral("错误类型"),
                    QStringLiteral("错误描述")});
    int j = 1;
    for (const ErrorDesc& d : data.Error_Desc_Table)
        rows.push_back({QString::number(j++), d.code, d.field, d.table, d.type, d.desc});
    return rows;
}

// The first row whose code column starts with the trimmed text is returned. value() gives an empty
// string for a short row, and blank input gives -1.
int findCatalogueRow(const std::vector<QStringList>& rows, const QString& typed) {
    const QString t = common::Trim(typed);
    if (t.isEmpty())
        return -1;
    for (int r = 1; r < int(rows.size()); ++r)
        if (rows[r].value(1).startsWith(t))
            return r;
    return -1;
}

// D is the directory and F the file name of path, and lines end in CR LF. Mode 1 gives the steps
// for the plan report's template and text files. Mode 2 names the data check error list, and any
// other mode names the error summary, in the shorter steps below.
QString excelInstructions(const QString& path, int mode) {
    const QString D = common::Get_FileDir(path);
    const QString F = common::Get_FileName(path);
    const QString nl = QStringLiteral("\r\n");
    QString s;
    if (mode == 1) {
        s = QStringLiteral("    在【") + D + QStringLiteral("】目录下，有文件‘") + F +
            QStringLiteral("、封面.txt、拟设探矿权.txt和拟设采矿权.txt’，其中：") + F +
            QStringLiteral("为Excel模板文件，其他TXT文件为内容文件，在模板文件基础上添加内容请执行"
                           "如下操作：") +
            nl + nl;
        s += QStringLiteral("    1、打开‘") + F + QStringLiteral("’，选择【封面】工作表；") + nl;
        s += QStringLiteral(
                 "    "
                 "2、打开‘封面.txt’，复制第一行(设置区划名称)，定位到【封面】B4,"
                 "执行粘贴（仅粘贴文字）；复制第二行-第六行，定位到封面D8,"
                 "执行粘贴；复制最后一行（检查日期），定位到【封面】B14,执行粘贴（仅粘贴文字）；") +
             nl;
        s += QStringLiteral("    "
                            "3、打开‘探矿权汇总.txt’，复制全部内容（可先按功能键Ctrl_A-"
                            "全选，再按功能键Ctrl_C-复制）；") +
             nl;
        s += QStringLiteral("    4、在‘") + F +
             QStringLiteral("’的【探矿权汇总】中定位到A5（序号下方单元格），执行粘贴操作（可按功能"
                            "键Ctrl_V-粘贴）；进行边框设置（设置为所有框线）；") +
             nl;
        s += QStringLiteral("    "
                            "5、打开‘采矿权汇总.txt’，复制全部内容（可先按功能键Ctrl_A-"
                            "全选，再按功能键Ctrl_C-复制）；") +
             nl;
        s += QStringLiteral("    6、在‘") + F +
             QStringLiteral("’的【采矿权汇总】中定位到A5（序号下方单元格），执行粘贴操作（可按功能"
                            "键Ctrl_V-粘贴）；进行边框设置（设置为所有框线）；") +
             nl;
        s += QStringLiteral("    "
                            "7、打开‘设置区划.txt’，复制全部内容（可先按功能键Ctrl_A-"
                            "全选，再按功能键Ctrl_C-复制）；") +
             nl;
        s += QStringLiteral("    8、在‘") + F +
             QStringLiteral(
                 "’的【设置区划】中定位到A3（序号下方单元格），执行粘贴操作（可按功能键Ctrl_V-"
                 "粘贴）；进行边框设置（设置为所有框线）；调整行间距（选择所有内容行后，在最左侧列"
                 "间用鼠标双击完成自动调整）；") +
             nl;
        s += QStringLiteral("    "
                            "9、依此打开已设探矿权.txt、已设采矿权.txt、拟设探矿权.txt和拟设采矿权."
                            "txt，重复以上步骤7-"
                            "8，分别完成【已设探矿权】、【已设采矿权】、【拟设探矿权】和【拟设采矿"
                            "权】内容写入。") +
             nl;
        return s;
    }
    const QString N =
        mode == 2 ? QStringLiteral("数据核查错误清单") : QStringLiteral("错误信息汇总表");
    s = QStringLiteral("    在【") + D + QStringLiteral("】目录下，有文件‘") + F +
        QStringLiteral("和") + N + QStringLiteral(".txt’，其中：") + F +
        QStringLiteral("为Excel模板文件，") + N +
        QStringLiteral(".txt为内容文件，在模板文件基础上添加内容请执行如下操作：") + nl + nl;
    s += QStringLiteral("    1、打开‘") + F + QStringLiteral("’，选择工作表；") + nl;
    s += QStringLiteral("    2、打开‘") + N +
         QStringLiteral(".txt’，复制全部内容（可先按功能键Ctrl_A-全选，再按功能键Ctrl_C-复制）；") +
         nl;
    s += QStringLiteral("    3、在‘") + F +
         QStringLiteral("’中定位到A1（左上角单元格），执行粘贴操作（可按功能键Ctrl_V-粘贴）；") +
         nl;
    s += QStringLiteral("    4、进行边框设置（设置为所有框线）；") + nl;
    s += QStringLiteral("    5、调整行间距、表头字体等；") + nl;
    s += QStringLiteral("    6、删除不需要的列信息（根据需要）；") + nl;
    s += QStringLiteral("    7、增加表名（根据需要）。") + nl;
    return s;
}

} // namespace checktool
