// The full check over the demo zoning: its one deliberate overlap and its
// few deliberate field errors, and nothing else.
#include "checktool/ui/CheckWindowLogic.h"
#include "checktool/ui/SpatialAdapter.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace checktool;

const QString kDemoZoning = QStringLiteral("5144D7B3EA8F51A499974DDC3F48162A");

// Codes per record of every list after a full check: "table map-number" -> codes.
std::map<QString, QString> demoFindings() {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("demo.mdb"));
    QFile::copy(QDir(testsupport::programDir()).filePath(QStringLiteral("demo/示范规划.mdb")), db);
    CheckData data(testsupport::programDir());
    data.DB_Path = db;
    data.Main_Conn = platform::db::Connection::create();
    data.Main_Conn->openFile(db, QStringLiteral("demo2026"), true);
    data.Load_Check_Para();
    data.Load_Check_Dict();
    CheckContext ctx;
    ctx.Cur_FAQ_UID = kDemoZoning;
    SpatialAdapter spatial(data.Main_Conn, kDemoZoning);
    CheckWindowLogic logic(data, ctx, &spatial);
    logic.load();
    logic.runAllChecks();
    std::map<QString, QString> out;
    for (int k = 0; k < kTableCount; ++k) {
        const ResultTable& t = logic.table(k);
        for (int r = 1; r < t.rowCount(); ++r) {
            const QString codes = t.cell(r, ColFieldCodes) + t.cell(r, ColSpatialCodes);
            if (!codes.isEmpty())
                out[QString::number(k) + QLatin1Char(' ') + t.cell(r, ColMapNo)] = codes;
        }
    }
    return out;
}

TEST(DemoCheck, FindsTheDeliberateFaultsOnly) {
    const std::map<QString, QString> expected = {
        {QStringLiteral("1 G50E008005"), QStringLiteral("许可证号[2003]")},
        {QStringLiteral("2 G50E009007"), QStringLiteral("有效期起[3022]")},
        {QStringLiteral("3 G50E009009"), QStringLiteral("风险类别[4009]")},
        {QStringLiteral("4 G50E009005"), QStringLiteral("区域坐标[5025]")},
    };
    EXPECT_EQ(demoFindings(), expected);
}

} // namespace
