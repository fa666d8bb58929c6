// A plan database with the dictionaries loaded and one current zoning, for
// the planned exploration-right tests.
#pragma once

#include "common/AppState.h"
#include "common/Dict.h"
#include "common/Pinyin.h"
#include "common/RecordHelpers.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/PlanFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace plan_test {

inline const QString kZoning = QStringLiteral("Z0000000000000000000000000000001");
inline const QString kOther = QStringLiteral("Z0000000000000000000000000000002");
// One rectangle in packed degrees, as the grid writes it.
inline const QString kRect =
    QStringLiteral("1,4,116.1000,39.1000,116.2000,39.1000,116.2000,39.0000,116.1000,39.0000,"
                   "0,0,0,");

struct PlanDb : ::testing::Test {
    testsupport::PlanFixture plan;
    platform::ui::MessageScript script;

    void SetUp() override {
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
        app.Cur_Area_Type = QStringLiteral("整装勘查区");
        app.Control_Mine_Codes = QString::fromLatin1(common::kControlMineCodes);
        app.Cur_Seq = 0;
    }
    platform::db::Connection& conn() { return *plan.conn(); }
    void exec(const char* sql, const QVariantList& p = {}) {
        conn().execute(QString::fromUtf8(sql), p);
    }
    int count(const QString& table, const QString& where = QStringLiteral("1=1"),
              const QVariantList& p = {}) {
        return conn()
            .scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, where), p)
            .toInt();
    }
    // The texts of a row, fields joined with "|"; "<none>" without a row.
    QString row(const QString& fields, const QString& where, const QVariantList& p = {},
                const QString& table = QStringLiteral("DB_PLAN_PERAMBULATE")) {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("select %1 from %2 where %3").arg(fields, table, where), conn(),
                platform::db::CursorType::ForwardOnly, platform::db::LockType::ReadOnly, p);
        if (rs.eof())
            return QStringLiteral("<none>");
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << (rs.value(i).isNull() ? QStringLiteral("<null>")
                                         : common::Get_FieldStr(rs.field(i)));
        return out.join(QLatin1Char('|'));
    }
    // A planned right of the zoning (main row only).
    void addPlanned(const QString& key, int seq, const QString& name,
                    const QString& zoning = kZoning) {
        conn().execute(QStringLiteral("insert into DB_PLAN_PERAMBULATE (ITEM_UID,FAQ_UID,"
                                      "QT_SEQUENCE,ID_MINE_NO,NA_ITEM_NAME) values (?,?,?,1,?)"),
                       {key, zoning, seq, name});
    }
};

} // namespace plan_test
