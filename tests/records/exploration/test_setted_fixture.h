// A plan database with the dictionaries loaded and one current zoning, for
// the existing exploration-right window's tests.
#pragma once

#include "common/AppState.h"
#include "common/Dict.h"
#include "common/Pinyin.h"
#include "common/RecordHelpers.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/PlanFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace setted_test {

inline const QString kZoning = QStringLiteral("Z0000000000000000000000000000001");
inline const QString kOther = QStringLiteral("Z0000000000000000000000000000002");
// One ring of four points, written as the window writes it.
inline const QString kRing = QStringLiteral(
    "1,4,116.1000,39.1000,116.2000,39.1000,116.2000,39.0000,116.1000,39.0000,0,0,0,");

struct SettedDb : ::testing::Test {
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
        app.Gov_Code = QStringLiteral("360000");
        app.Cur_Seq = 0;
    }
    platform::db::Connection& conn() { return *plan.conn(); }
    QVariant value(const QString& sql, const QVariantList& p = {}) { return conn().scalar(sql, p); }
    int count(const QString& where = QStringLiteral("1=1"), const QVariantList& p = {}) {
        return value(
                   QStringLiteral("select count(*) from DB_SETTED_PERAMBULATE where %1").arg(where),
                   p)
            .toInt();
    }
    // The texts of the right's main row, fields joined with "|".
    QString row(const QString& fields, const QString& key) {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("select %1 from DB_SETTED_PERAMBULATE where ITEM_UID=? and "
                               "ID_MINE_NO=1")
                    .arg(fields),
                conn(), platform::db::CursorType::ForwardOnly, platform::db::LockType::ReadOnly,
                {key});
        if (rs.eof())
            return QStringLiteral("<none>");
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << (rs.value(i).isNull() ? QStringLiteral("<null>")
                                         : common::Get_FieldStr(rs.field(i)));
        return out.join(QLatin1Char('|'));
    }
    void addRight(const QString& key, int seq, const QString& name, const QString& zoning = kZoning,
                  const QVariant& coords = QVariant(), const QVariant& phase = QVariant()) {
        conn().execute(QStringLiteral("insert into DB_SETTED_PERAMBULATE (ITEM_UID,FAQ_UID,"
                                      "QT_SEQUENCE,ID_MINE_NO,NA_ITEM_NAME,QT_PERAMBULATE_MINE,"
                                      "NA_AREA_COORDINATE,NA_PERAMBULATE_PHASE,"
                                      "DT_USEFULLIFE_START) values (?,?,?,1,?,32014,?,?,"
                                      "'2010-05-01')"),
                       {key, zoning, seq, name, coords, phase});
    }
};

} // namespace setted_test
