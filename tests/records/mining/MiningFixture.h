// A plan database with the dictionaries loaded and one current zoning, for
// the mining-right tests.
#pragma once

#include "common/AppState.h"
#include "common/Dict.h"
#include "common/Pinyin.h"
#include "common/RecordHelpers.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/PlanFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace mining_test {

inline const QString kZoning = QStringLiteral("Z0000000000000000000000000000001");
inline const QString kOther = QStringLiteral("Z0000000000000000000000000000002");
// One square ring in degrees, and two rings.
inline const QString kRing =
    QStringLiteral("1,4,1,116.10,39.10,2,116.20,39.10,3,116.20,39.00,4,116.10,39.00,0,0,,1,");
inline const QString kTwoRings =
    QStringLiteral("2,4,1,116.10,39.10,2,116.20,39.10,3,116.20,39.00,4,116.10,39.00,0,0,,1,"
                   "3,1,116.30,39.10,2,116.40,39.10,3,116.40,39.05,0,0,,1,");

struct MiningDb : ::testing::Test {
    testsupport::PlanFixture plan;
    platform::ui::MessageScript script;

    void SetUp() override {
        // The fixture puts the application state back after each test, the
        // dictionary connection included.
        if (!common::App().Dict_Conn) {
            common::App().Program_Dir = testsupport::programDir();
            ASSERT_TRUE(common::Load_Dict());
            ASSERT_TRUE(common::Load_ABIT());
        }
        ASSERT_TRUE(plan.ok());
        plan.makeMain();
        auto& app = common::App();
        app.Cur_FAQ_UID = kZoning;
        app.Cur_Area_Name = QStringLiteral("示范区划");
        app.Control_Mine_Codes = QString::fromLatin1(common::kControlMineCodes);
        app.Cur_Seq = 0;
    }
    platform::db::Connection& conn() { return *plan.conn(); }
    QVariant value(const QString& sql, const QVariantList& p = {}) { return conn().scalar(sql, p); }
    int count(const QString& table, const QString& where = QStringLiteral("1=1"),
              const QVariantList& p = {}) {
        return value(QStringLiteral("select count(*) from %1 where %2").arg(table, where), p)
            .toInt();
    }
    // The texts of a row, fields joined with "|".
    QString row(const QString& table, const QString& fields, const QString& where,
                const QVariantList& p = {}) {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("select %1 from %2 where %3").arg(fields, table, where), conn(),
                platform::db::CursorType::ForwardOnly, platform::db::LockType::ReadOnly, p);
        if (rs.eof())
            return QStringLiteral("<none>");
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << common::Get_FieldStr(rs.field(i));
        return out.join(QLatin1Char('|'));
    }
};

} // namespace mining_test
