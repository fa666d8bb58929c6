// The overlap check of the main program on the demo zoning, as a user meets
// it: a right window asks for the check of its right, the report names the
// right it overlaps, the diagram draws both, and a right that only shares an
// edge with its neighbour passes.
#include "common/AppState.h"
#include "common/ProgramWindows.h"
#include "overlap/ui/OverlapCheckWindow.h"
#include "overlap/ui/OverlapDiagram.h"
#include "platform/ui/MessageBox.h"
#include "shell/MainWindows.h"
#include "tests/support/ScopedAppState.h"
#include "tests/support/TestSupport.h"
#include "tests/support/gui/GuiSteps.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVariant>

#include <cmath>

#include <gtest/gtest.h>

namespace {

QString s(const char* t) {
    return QString::fromUtf8(t);
}

class DemoOverlapCheck : public ::testing::Test {
protected:
    void SetUp() override {
        const QString path = dir.filePath(QStringLiteral("demo.mdb"));
        ASSERT_TRUE(QFile::copy(testsupport::programDir() + QStringLiteral("/demo/示范规划.mdb"),
                                path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        conn = platform::db::Connection::create();
        conn->openFile(path, QStringLiteral("demo2026"));
        common::App().Main_Conn = conn;
        common::App().Printer_Count = 0;
        // The demo zoning with the deliberate overlap.
        common::App().Cur_FAQ_UID = conn->scalar(
            QStringLiteral("SELECT FAQ_UID FROM DB_PLAN_MINING WHERE NA_MINE_NAME = ?"),
            {s("崇义县长坑外围钼铋矿区")}).toString();
        ASSERT_FALSE(common::App().Cur_FAQ_UID.isEmpty());
    }

    // The key of a right of the current zoning, as its window lists it.
    QString key(const char* table, const char* nameField, const char* name) {
        return conn
            ->scalar(QStringLiteral("SELECT ITEM_UID FROM %1 WHERE FAQ_UID = ? AND %2 = ? AND "
                                    "ID_MINE_NO < 2")
                         .arg(QString::fromLatin1(table), QString::fromLatin1(nameField)),
                     {common::App().Cur_FAQ_UID, s(name)})
            .toString();
    }

    // Asks for the check as a right window does; returns the report shown
    // and runs `inWindow` on the open window.
    QString check(common::RightKind kind, const QString& uid,
                  const std::function<void(overlap::FrmMapCdjy*)>& inWindow = {}) {
        QString shown;
        testsupport::whenModal([&](QWidget* w) {
            auto* win = qobject_cast<overlap::FrmMapCdjy*>(w);
            if (!win) {
                ADD_FAILURE() << "not the check window: " << w->objectName().toStdString();
                w->close();
                return;
            }
            EXPECT_EQ(win->windowTitle(), s("查重叠"));
            shown = win->oTxtResult->toPlainText();
            if (inWindow)
                inWindow(win);
            win->Command1[2]->click(); // 退 出
        });
        common::programWindows()->checkOverlap(kind, uid);
        return shown;
    }

    testsupport::ScopedAppState state;
    QTemporaryDir dir;
    platform::db::ConnectionPtr conn;
    platform::ui::MessageScript script;
    shell::MainWindowsInstalled installed;
};

TEST_F(DemoOverlapCheck, TheDeliberateOverlapIsReportedAndDrawn) {
    const QString uid = key("DB_PLAN_MINING", "NA_MINE_NAME", "崇义县长坑外围钼铋矿区");
    ASSERT_FALSE(uid.isEmpty());
    QStringList diagramList;
    bool diagramEnabled = false;
    const QString report = check(common::RightKind::PlannedMining, uid, [&](overlap::FrmMapCdjy* w) {
        diagramEnabled = w->Command1[1]->isEnabled();
        testsupport::whenModal([&](QWidget* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("FrmMapCheck"));
            EXPECT_EQ(d->windowTitle(), s("简图"));
            if (auto* list = d->findChild<QTableWidget*>(QStringLiteral("BGlist")))
                for (int r = 0; r < list->rowCount(); ++r)
                    diagramList << list->item(r, 2)->text();
            testsupport::saveShot(d, "ZEN_SHOTS", QStringLiteral("overlap_diagram"));
            d->close();
        });
        testsupport::saveShot(w, "ZEN_SHOTS", QStringLiteral("overlap_report"));
        w->Command1[1]->click(); // 简 图
    });
    EXPECT_TRUE(report.contains(s("被检查区域：崇义县长坑外围钼铋矿区(")));
    EXPECT_TRUE(report.contains(s("② 与已设采矿权项目重叠：")));
    EXPECT_TRUE(report.contains(s("\n  崇义县长坑钨矿\n  区域坐标: \n"))) << report.toStdString();
    EXPECT_TRUE(report.contains(s("① 与已设探矿权项目不重叠")));
    EXPECT_TRUE(report.endsWith(s("-------检验未通过\n")));
    EXPECT_TRUE(diagramEnabled);
    EXPECT_EQ(diagramList, (QStringList{s("崇义县长坑外围钼铋矿区"), s("崇义县长坑钨矿")}));
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(DemoOverlapCheck, ARightSharingOnlyAnEdgeWithItsNeighbourPasses) {
    // A planned exploration right set against the east edge of an existing
    // one of the zoning (a rectangle on whole seconds), sharing that edge.
    double w = 0, e = 0, so = 0, no = 0;
    const QString name = s("江西省大余县左拔锡矿普查");
    conn->readRows(QStringLiteral("SELECT QT_LONGEAST_START, QT_LONGEAST_END, QT_LATNORTH_START, "
                                  "QT_LATNORTH_END FROM DB_SETTED_PERAMBULATE WHERE FAQ_UID = ? "
                                  "AND NA_ITEM_NAME = ? AND ID_MINE_NO < 2"),
                   {common::App().Cur_FAQ_UID, name}, [&](const QVariant* v, int) {
                       w = v[0].toDouble();
                       e = v[1].toDouble();
                       so = v[2].toDouble();
                       no = v[3].toDouble();
                   });
    ASSERT_GT(e, w) << "the demo zoning has this existing exploration right";
    auto packed = [](double deg) {
        const int total = int(std::lround(deg * 3600));
        return QStringLiteral("%1.%2%3")
            .arg(total / 3600)
            .arg(total % 3600 / 60, 2, 10, QLatin1Char('0'))
            .arg(total % 60, 2, 10, QLatin1Char('0'));
    };
    const QString mine = QStringLiteral("1,4,%1,%2,%3,%2,%3,%4,%1,%4,0,0,0,")
                             .arg(packed(e), packed(so), packed(e + 1.0 / 60), packed(no));
    conn->execute(QStringLiteral("INSERT INTO DB_PLAN_PERAMBULATE (ITEM_UID, FAQ_UID, "
                                 "QT_SEQUENCE, ID_MINE_NO, NA_ITEM_NAME, NA_MAP_NO, "
                                 "NA_AREA_COORDINATE, QT_LONGEAST_START, QT_LONGEAST_END, "
                                 "QT_LATNORTH_START, QT_LATNORTH_END) VALUES "
                                 "(?,?,?,?,?,?,?,?,?,?,?)"),
                  {QStringLiteral("EDGE0001"), common::App().Cur_FAQ_UID, 99, 1, s("共边试验区"),
                   QStringLiteral("G50E000000"), mine, e, e + 1.0 / 60, so, no});
    bool diagramEnabled = true;
    const QString report =
        check(common::RightKind::PlannedExploration, QStringLiteral("EDGE0001"),
              [&](overlap::FrmMapCdjy* win) { diagramEnabled = win->Command1[1]->isEnabled(); });
    EXPECT_TRUE(report.contains(s("被检查区域：共边试验区(G50E000000)  【拟设探矿权区】")));
    EXPECT_TRUE(report.endsWith(s("\n-------检验通过\n"))) << report.toStdString();
    EXPECT_FALSE(report.contains(name));
    EXPECT_FALSE(diagramEnabled);
}

} // namespace
