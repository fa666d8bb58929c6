/*
 * Checks the printer-paper helpers: converting centimetres to twips in a signed 16-bit value,
 * building the bracketed failure text from a paper code and an orientation, and switching the
 * shared printer's paper and then restoring it. The paper switch is checked for whichever outcome
 * the available printer allows.
 */
#include "common/ui/PrinterPaper.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <gtest/gtest.h>

using namespace common;

namespace {

TEST(PrinterPaper, CentimetresToTwips) {
    const struct {
        float cm;
        qint16 twips;
    } cases[] = {{2.54f, 1440}, {1.0f, 567},    {30.0f, 17008}, {0.0f, 0},
                 {-1.0f, -567}, {57.0f, 32315}, {58.0f, 0} /* past 16 bits */};
    for (const auto& c : cases)
        EXPECT_EQ(Cm_To_Twip(c.cm), c.twips) << c.cm;
}

TEST(PrinterPaper, FailureTexts) {
    const struct {
        int paper, orientation;
        const char* text;
    } cases[] = {{12, 1, "[B4纵向]"},
                 {9, 2, "[A4横向]"},
                 {8, 1, "[A3纵向]"},
                 {99, 2, "[未知横向]"},
                 {9, 3, "[A4"}};
    for (const auto& c : cases)
        EXPECT_EQ(paperFailureText(c.paper, c.orientation), QString::fromUtf8(c.text));
}

TEST(PrinterPaper, SetAndRestore) {
    EXPECT_GE(countPrinters(), 1); // the PDF printer at least
    QPrinter& p = Current_Printer();
    p.setPageSize(QPageSize(QPageSize::A4));
    p.setPageOrientation(QPageLayout::Portrait);

    // failed starts at 7 and text at "stale", so the test can see that the call overwrites both.
    qint16 paper = 8, orientation = 2, failed = 7;
    QString text = QStringLiteral("stale");
    Set_PrinterPaper(paper, orientation, failed, text);
    // The available printer may refuse A3 landscape; in that case only the failure text is
    // checked.
    if (failed == 0) { // the printer took A3 landscape
        EXPECT_TRUE(text.isEmpty());
        EXPECT_EQ(p.pageLayout().pageSize().id(), QPageSize::A3);
        EXPECT_EQ(p.pageLayout().orientation(), QPageLayout::Landscape);
    } else {
        EXPECT_EQ(text, QString::fromUtf8("[A3横向]"));
    }
    // Restore must bring back the A4 portrait set before the change, whichever branch ran.
    Restore_PrinterPaper();
    EXPECT_EQ(p.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(p.pageLayout().orientation(), QPageLayout::Portrait);

    // What the printer already has changes nothing.
    paper = 9;
    orientation = 1;
    Set_PrinterPaper(paper, orientation, failed, text);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(p.pageLayout().pageSize().id(), QPageSize::A4);

    // A size the printer object does not know is refused.
    paper = 99;
    orientation = 1;
    Set_PrinterPaper(paper, orientation, failed, text);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(text, QString::fromUtf8("[未知纵向]"));
    Restore_PrinterPaper();
    EXPECT_EQ(p.pageLayout().pageSize().id(), QPageSize::A4);
}

} // namespace
