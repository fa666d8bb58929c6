#include "compare/CompareReport.h"

#include "platform/workbook/Workbook.h"

namespace compare {

namespace wb = platform::workbook;

QString compareDateLine(const QDate& day) {
    return QStringLiteral("检查日期: %1年%2月%3日").arg(day.year()).arg(day.month()).arg(day.day());
}

bool Write_Compare_Report(const QString& templatePath, const QString& fileName,
                          const CompareEngine& result, const QDate& day) {
    // The template is read, never changed; the filled book is written under
    // the chosen name only when complete (no working copy in the program folder).
    wb::Workbook book;
    if (!book.open(templatePath) || book.sheetCount() < 1 + kCompTables)
        return false;
    wb::Worksheet* summary = book.sheet(0);
    summary->setText(4, 2, result.Comp_Area_Name);
    for (int k = 0; k < kCompTables; ++k)
        for (int j = 0; j < 5; ++j)
            summary->setText(8 + k, 4 + j, result.labels[std::size_t(5 * k + j)]);
    summary->setText(15, 2, compareDateLine(day));
    const double rowPoints = kDataRowTwips * 3.2 * 25.4 / 1440.0;
    for (int t = 0; t < kCompTables; ++t) {
        wb::Worksheet* sheet = book.sheet(t + 1);
        const CompGrid& g = result.grids[std::size_t(t)];
        int r = 3;
        for (const CompRow& row : g.rows) {
            if (!row.shown)
                continue;
            // Every column but the hidden coordinates; a changed cell keeps its two lines.
            for (int c = 0; c <= g.shownColumns; ++c) {
                QString text = row.cells[c];
                text.replace(QLatin1Char('\r'), QStringLiteral("\r\n"));
                sheet->setText(r, c + 1, text);
            }
            sheet->setRowHeight(r, rowPoints);
            ++r;
        }
        if (r > 3) {
            sheet->setBorders(wb::CellRange(3, 1, r - 1, g.shownColumns + 1));
            sheet->setWrap(wb::CellRange(3, 1, r - 1, g.shownColumns + 1), true);
        }
    }
    return book.save(fileName);
}

} // namespace compare
