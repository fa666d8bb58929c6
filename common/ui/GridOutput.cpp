/*
 * Turns a grid into a workbook or a text file. gridFromView or gridFromModel first copies a view's
 * or model's cells, sizes and font into a GridSnapshot, so the exports work from that copy alone;
 * the QTableView overloads only build the snapshot and pass it on. Grid_To_Excel opens the
 * template as a workbook, formats the whole block, writes the header row through Set_ExcelRange
 * and the other rows through Set_ExcelCell, and saves under the new name. Grid_To_Txt copies the
 * template to the target and writes the cells as quoted, tab-separated GBK lines beside it.
 */
#include "common/ui/GridOutput.h"

#include "common/AppState.h"
#include "common/TextUtil.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QProgressBar>
#include <QSaveFile>
#include <QTableView>

#include <algorithm>

namespace common {

using platform::workbook::BorderLine;
using platform::workbook::CellRange;
using platform::workbook::FontChange;
using platform::workbook::HAlign;
using platform::workbook::VAlign;
using platform::workbook::Workbook;
using platform::workbook::Worksheet;

namespace {

// A view's pixel sizes become twips at this rate: a 100-pixel column is 1500 twips.
constexpr int kTwipsPerPixel = 15;

// Hourglass for the length of an export, also when it fails half-way.
class WaitCursor {
public:
    // Only a GUI application has a cursor to change, so under a bare QCoreApplication, or with no
    // application object, the guard does nothing.
    WaitCursor() : m_on(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (m_on)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Restoring in the destructor puts the cursor back on each early return of an export as well.
    ~WaitCursor() {
        if (m_on)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_on;
};

// Copies the template over target (an existing file is replaced).
bool copyTemplate(const QString& target) {
    const QString tpl = gridTemplatePath();
    if (!QFileInfo(tpl).isFile())
        return false;
    // An existing target is removed first because QFile::copy does not overwrite a file; a target
    // that cannot be removed ends the copy with false.
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return false;
    return QFile::copy(tpl, target);
}

} // namespace

QString gridTemplatePath() {
    // The program folder from the application state wins; an empty one falls back to the
    // executable's folder.
    QString dir = App().Program_Dir;
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    return QDir(dir).filePath(QStringLiteral("tkres.sys"));
}

// Every row, the header row included, gets rowHeightTwips and every column colWidthTwips, so
// gridFromView can overwrite these entries in place.
GridSnapshot gridFromModel(const QAbstractItemModel& model, bool withHeader, int colWidthTwips,
                           int rowHeightTwips) {
    GridSnapshot g;
    const int cols = model.columnCount();
    if (withHeader) {
        QStringList header;
        for (int c = 0; c < cols; ++c)
            header << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        g.cells << header;
        g.rowHeights << rowHeightTwips;
    }
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < cols; ++c)
            row << model.data(model.index(r, c), Qt::DisplayRole).toString();
        g.cells << row;
        g.rowHeights << rowHeightTwips;
    }
    g.colWidths = QVector<int>(cols, colWidthTwips);
    return g;
}

GridSnapshot gridFromView(const QTableView& view) {
    GridSnapshot g;
    const QAbstractItemModel* model = view.model();
    if (!model)
        return g;
    const QHeaderView* header = view.horizontalHeader();
    // A header that is missing or hidden adds no row, and the model's rows then start at row 0 of
    // the snapshot.
    const bool withHeader = header && !header->isHidden();
    g = gridFromModel(*model, withHeader);
    for (int c = 0; c < g.colWidths.size(); ++c)
        g.colWidths[c] = view.isColumnHidden(c) ? 0 : view.columnWidth(c) * kTwipsPerPixel;
    int r = 0;
    if (withHeader)
        g.rowHeights[r++] = header->height() * kTwipsPerPixel;
    for (int mr = 0; mr < model->rowCount(); ++mr, ++r)
        g.rowHeights[r] = view.isRowHidden(mr) ? 0 : view.rowHeight(mr) * kTwipsPerPixel;
    g.fontName = view.font().family();
    g.fontBold = view.font().bold();
    return g;
}

QString Get_ExcelRange(int row1, int column1, int row2, int column2) {
    // Column numbers become lower-case letters followed by the row number; a non-zero column2 adds
    // the second corner after a colon.
    QString s = platform::workbook::columnLetters(column1).toLower() + QString::number(row1);
    if (column2 != 0)
        s += u':' + platform::workbook::columnLetters(column2).toLower() + QString::number(row2);
    return s;
}

void Set_ExcelCell(Worksheet& sheet, int row, int column, const QString& text) {
    if (text.isEmpty()) {
        sheet.clearValue(row, column);
        return;
    }
    sheet.setText(row, column, text);
    // The spreadsheet wraps a cell when a line feed is typed into it.
    if (text.contains(u'\n'))
        sheet.setWrap(CellRange::cell(row, column), true);
}

void Set_ExcelRange(Worksheet& sheet, int row1, int row2, int column1, int column2,
                    const QString& fontName, float fontSize, bool bold, int align, QString& text,
                    bool border) {
    // The block runs from (row1, column1) to (row2, column2); the parameters come rows first,
    // unlike Get_ExcelRange.
    const CellRange block(row1, column1, row2, column2);
    if (!fontName.isEmpty()) {
        FontChange f;
        f.bold = bold;
        f.size = fontSize;
        f.name = fontName;
        sheet.setFont(block, f);
    }
    // Codes outside 0-8 leave the alignment as it is. For align 4, h[4 / 3] is Center and v[4 % 3]
    // is Center, which is what the header row of Grid_To_Excel uses.
    if (align >= 0 && align <= 8) {
        static const HAlign h[3] = {HAlign::Left, HAlign::Center, HAlign::Right};
        static const VAlign v[3] = {VAlign::Top, VAlign::Center, VAlign::Bottom};
        sheet.setAlignment(block, h[align / 3], v[align % 3]);
    }
    if (row1 != row2 || column1 != column2)
        sheet.merge(block);
    if (border)
        sheet.setBorders(block, BorderLine::Thin);
    // The in-cell line break is the line feed.
    if (text.contains(u'\r') && !text.contains(QStringLiteral("\n\r")))
        text.replace(u'\r', QStringLiteral("\n\r"));
    Set_ExcelCell(sheet, row1, column1, text);
}

bool Grid_To_Excel(const QString& fileName, const GridSnapshot& grid, const QString& sheetName,
                   QProgressBar* progress, bool useProgress) {
    WaitCursor wait;
    // The bar is used only when asked for and given; its maximum is the row count and it moves one
    // step per written row.
    const bool showProgress = useProgress && progress;

    // The template is read, never written: it serves as the work copy.
    Workbook book;
    if (!book.open(gridTemplatePath()))
        return false;
    Worksheet* sheet = book.sheet(0);
    // Any failure to open the template or to name its first sheet ends the export with false
    // before a cell is written.
    if (!sheet || !sheet->setName(sheetName))
        return false;

    const int rows = grid.rowCount();
    const int cols = grid.colCount();
    if (showProgress) {
        progress->setMaximum(rows);
        progress->setValue(0);
        progress->setVisible(true);
    }

    // The grid's font name and boldness at size 9, and thin borders, go on the whole block at
    // once; an empty grid skips this.
    if (rows > 0 && cols > 0) {
        const CellRange block(1, 1, rows, cols);
        FontChange f;
        f.bold = grid.fontBold;
        f.size = 9;
        f.name = grid.fontName;
        sheet->setFont(block, f);
        sheet->setBorders(block, BorderLine::Thin);
    }
    // Format "@" makes each column text, so the sheet keeps the cell strings as written rather
    // than reading them as numbers.
    for (int c = 1; c <= cols; ++c)
        sheet->setColumnNumberFormat(c, QStringLiteral("@"));
    // Twips to the sheet's width unit: twips * 25.4 / 1440 gives millimetres, then / 2.3; the
    // default 1200 twips is about 21.2 mm and a width of about 9.2.
    for (int c = 0; c < cols; ++c)
        sheet->setColumnWidth(c + 1, grid.colWidth(c) * 25.4 / 1440 / 2.3);
    for (int r = 0; r < rows; ++r) {
        // The spreadsheet takes at most 409 points.
        const double h = grid.rowHeight(r) * 2.762 * 25.4 / 1440;
        // The default 285 twips gives 285 * 2.762 * 25.4 / 1440, about 13.9; std::min caps taller
        // rows.
        sheet->setRowHeight(r + 1, std::min(h, 409.0));
    }

    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            QString text = grid.text(r, c);
            // Snapshot row 0 is the header row: centred, bold, size 9.25, with borders already
            // drawn above, hence false. text is a local copy, so the line-feed rewrite in
            // Set_ExcelRange leaves the grid untouched.
            if (r == 0)
                Set_ExcelRange(*sheet, 1, 1, c + 1, c + 1, grid.fontName, 9.25f, true, 4, text,
                               false);
            else
                Set_ExcelCell(*sheet, r + 1, c + 1, text);
        }
        if (showProgress)
            progress->setValue(progress->value() + 1);
    }

    // Only after a successful save are the bar hidden and the completion message shown.
    if (!book.save(fileName))
        return false;
    if (showProgress)
        progress->setVisible(false);
    platform::ui::info(QStringLiteral("Excel表输出完成..."), QStringLiteral("提示"));
    return true;
}

bool Grid_To_Excel(const QString& fileName, const QTableView& grid, const QString& sheetName,
                   QProgressBar* progress, bool useProgress) {
    return Grid_To_Excel(fileName, gridFromView(grid), sheetName, progress, useProgress);
}

bool Grid_To_Txt(const QString& fileName, const GridSnapshot& grid, const QString& baseName,
                 QString* why) {
    // Stores the reason when the caller asked for one and yields false, so each failure below is a
    // single return.
    auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    // The template copy comes first; when it fails no text file is created.
    if (!copyTemplate(fileName))
        return fail(
            QStringLiteral("无法把表格模板复制为“%1”。").arg(QDir::toNativeSeparators(fileName)));
    // The text file goes into the folder of fileName under baseName, not into the program folder.
    const QString txt =
        QDir(QFileInfo(fileName).absolutePath()).filePath(baseName + QStringLiteral(".txt"));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an existing text file as it was.
    QSaveFile out(txt);
    if (!out.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("无法写入文件“%1”：%2")
                        .arg(QDir::toNativeSeparators(txt), out.errorString()));
    QStringList lines;
    for (int r = 0; r < grid.rowCount(); ++r) {
        QString line;
        for (int c = 0; c < grid.colCount(); ++c) {
            if (c > 0)
                line += u'\t';
            // Every cell is wrapped in double quotes and cells are joined by tabs.
            line += u'"' + grid.text(r, c) + u'"';
        }
        lines << line;
    }
    // GBK, as the offices' machines read the files they paste.
    QString bad;
    // When gbkLines cannot encode the lines, bad holds its message and that becomes the reason.
    const std::optional<QByteArray> joined = gbkLines(lines, txt, &bad);
    if (!joined)
        return fail(bad);
    QByteArray data = *joined;
    // A final CR LF follows the last line; an empty grid gets none.
    if (!lines.isEmpty())
        data += "\r\n";
    out.write(data);
    if (!out.commit())
        return fail(QStringLiteral("无法写入文件“%1”：%2")
                        .arg(QDir::toNativeSeparators(txt), out.errorString()));
    return true;
}

bool Grid_To_Txt(const QString& fileName, const QTableView& grid, const QString& baseName,
                 QString* why) {
    return Grid_To_Txt(fileName, gridFromView(grid), baseName, why);
}

} // namespace common
