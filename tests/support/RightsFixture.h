// A plan database as the main connection, with the dictionaries loaded and
// one current zoning, for the tests of the right windows; and the reads
// those tests check the tables with. A box the test did not announce
// (script.expect) fails it.
#pragma once

#include "common/AppState.h"
#include "common/Dict.h"
#include "common/Pinyin.h"
#include "common/RecordHelpers.h"
#include "platform/db/Database.h"
#include "tests/support/BoxScript.h"
#include "tests/support/PlanFixture.h"
#include "tests/support/TestSupport.h"

#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

namespace testsupport {

inline const QString kZoning = QStringLiteral("Z0000000000000000000000000000001");
inline const QString kOther = QStringLiteral("Z0000000000000000000000000000002");

struct RightsDb : ::testing::Test {
    PlanFixture plan;
    BoxScript script;

    void SetUp() override {
        // The fixture puts the application state back after each test, the
        // dictionary connection included.
        if (!common::App().Dict_Conn) {
            common::App().Program_Dir = programDir();
            ASSERT_TRUE(common::Load_Dict());
            ASSERT_TRUE(common::Load_ABIT());
        }
        ASSERT_TRUE(plan.ok());
        plan.makeMain();
        auto& app = common::App();
        app.Cur_FAQ_UID = kZoning;
        app.Cur_Area_Name = QStringLiteral("示范区划");
        app.Cur_Seq = 0;
    }
    void TearDown() override { script.verify(); }
    platform::db::Connection& conn() { return *plan.conn(); }
    QVariant value(const QString& sql, const QVariantList& p = {}) { return conn().scalar(sql, p); }
    int count(const QString& table, const QString& where = QStringLiteral("1=1"),
              const QVariantList& p = {}) {
        return value(QStringLiteral("select count(*) from %1 where %2").arg(table, where), p)
            .toInt();
    }
    // The texts of the first row the query gives, fields joined with "|";
    // "<none>" without a row. Null fields read "<null>" when `markNulls`.
    QString rowText(const QString& sql, const QVariantList& p = {}, bool markNulls = true) {
        platform::db::Recordset rs;
        rs.open(sql, conn(), platform::db::CursorType::ForwardOnly,
                platform::db::LockType::ReadOnly, p);
        if (rs.eof())
            return QStringLiteral("<none>");
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << (markNulls && rs.value(i).isNull() ? QStringLiteral("<null>")
                                                      : common::Get_FieldStr(rs.field(i)));
        return out.join(QLatin1Char('|'));
    }
    // Every row the query gives: fields joined with "|", rows with ";".
    QString rowsText(const QString& sql, const QVariantList& p = {}) {
        platform::db::Recordset rs;
        rs.open(sql, conn(), platform::db::CursorType::ForwardOnly,
                platform::db::LockType::ReadOnly, p);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList r;
            for (int i = 0; i < rs.fieldCount(); ++i)
                r << common::Get_FieldStr(rs.field(i));
            out << r.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(';'));
    }
};

} // namespace testsupport
