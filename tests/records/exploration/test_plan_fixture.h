// The shared plan-database fixture set up for the planned exploration-right
// tests.
#pragma once

#include "common/Pinyin.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/RightsFixture.h"

namespace plan_test {

using testsupport::kOther;
using testsupport::kZoning;
// One rectangle in packed degrees, as the grid writes it.
inline const QString kRect =
    QStringLiteral("1,4,116.1000,39.1000,116.2000,39.1000,116.2000,39.0000,116.1000,39.0000,"
                   "0,0,0,");

struct PlanDb : testsupport::RightsDb {
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(RightsDb::SetUp());
        auto& app = common::App();
        app.Cur_Area_Type = QStringLiteral("整装勘查区");
        app.Control_Mine_Codes = QString::fromLatin1(common::kControlMineCodes);
    }
    void exec(const char* sql, const QVariantList& p = {}) {
        conn().execute(QString::fromUtf8(sql), p);
    }
    // The texts of a row, fields joined with "|"; "<none>" without a row.
    QString row(const QString& fields, const QString& where, const QVariantList& p = {},
                const QString& table = QStringLiteral("DB_PLAN_PERAMBULATE")) {
        return rowText(QStringLiteral("select %1 from %2 where %3").arg(fields, table, where), p);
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
