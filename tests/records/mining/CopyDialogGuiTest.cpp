// The copy dialog as the user works it: a drag over the "选择" column ticks
// every row it covers, the space bar ticks from the keyboard, and the code
// columns show their codes whole.
#include "records/mining/ID_SELECT_CK_SETTED.h"

#include "MiningFixture.h"

#include <QTableWidget>
#include <QTest>

using namespace records::mining;
using namespace mining_test;

namespace {

struct CopyDialogGui : MiningDb {
    void SetUp() override {
        MiningDb::SetUp();
        for (int i = 1; i <= 6; ++i)
            conn().execute(
                QStringLiteral("insert into DB_SETTED_MINING (ITEM_UID,FAQ_UID,QT_SEQUENCE,"
                               "ID_MINE_NO,NA_MINE_NAME,ID_LICENCEID,NA_MAP_NO) values "
                               "(?,?,?,1,?,?,?)"),
                {QStringLiteral("S%1").arg(i), kZoning, i, QStringLiteral("矿山%1").arg(i),
                 QStringLiteral("C36070020110411201100%1").arg(i, 2, 10, QLatin1Char('0')),
                 QStringLiteral("H-50-135-(%1)-甲").arg(i * 7)});
    }
};

QPoint cellCentre(QTableWidget* g, int row, int col) {
    return g->visualRect(g->model()->index(row, col)).center();
}

} // namespace

TEST_F(CopyDialogGui, DragOverSelectTicksEachRowCovered) {
    ID_SELECT_CK_SETTED d(conn(), kZoning);
    d.show();
    QTableWidget* g = d.MEDFLEX();
    ASSERT_EQ(g->rowCount(), 6);
    const struct {
        int from, to, col;
        const char* ticks; // the six rows afterwards
    } drags[] = {{1, 4, 1, ".xxxx."}, {4, 2, 1, ".x...."}, {0, 0, 1, "xx...."},
                 {2, 5, 2, "xx...."}}; // the last one not in "选择"
    for (const auto& c : drags) {
        QTest::mousePress(g->viewport(), Qt::LeftButton, {}, cellCentre(g, c.from, c.col));
        QTest::mouseMove(g->viewport(), cellCentre(g, c.to, c.col));
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, cellCentre(g, c.to, c.col));
        QString got;
        for (int r = 0; r < 6; ++r)
            got += g->item(r, 1)->text() == QStringLiteral("√") ? QLatin1Char('x')
                                                                 : QLatin1Char('.');
        EXPECT_EQ(got, QString::fromLatin1(c.ticks)) << c.from << "->" << c.to;
    }
    EXPECT_EQ(d.logic().tickedCount(), 2);

    // From the keyboard: to the "选择" cell of row 3, space.
    g->setFocus();
    g->setCurrentCell(3, 1);
    QTest::keyClick(g, Qt::Key_Space);
    EXPECT_EQ(g->item(3, 1)->text(), QStringLiteral("√"));
    EXPECT_EQ(d.logic().tickedCount(), 3);
}

TEST_F(CopyDialogGui, MapSheetAndLicenceNumbersAreNotCutOff) {
    ID_SELECT_CK_SETTED d(conn(), kZoning);
    d.resize(1400, 700);
    d.show();
    QTableWidget* g = d.MEDFLEX();
    ASSERT_EQ(g->rowCount(), 6);
    const QFontMetrics fm(g->font());
    for (int col : {3, 4})
        for (int r = 0; r < g->rowCount(); ++r) {
            const QString text = g->item(r, col)->text();
            ASSERT_FALSE(text.isEmpty());
            EXPECT_GT(g->columnWidth(col), fm.horizontalAdvance(text) + 4)
                << col << " " << text.toStdString();
        }
    EXPECT_EQ(g->item(0, 4)->text().size(), 23);
}
