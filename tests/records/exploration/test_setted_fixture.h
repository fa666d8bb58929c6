// The shared plan-database fixture set up for the existing exploration-right
// window's tests.
#pragma once

#include "common/Pinyin.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/RightsFixture.h"

namespace setted_test {

using testsupport::kOther;
using testsupport::kZoning;
// One ring of four points, written as the window writes it.
inline const QString kRing = QStringLiteral(
    "1,4,116.1000,39.1000,116.2000,39.1000,116.2000,39.0000,116.1000,39.0000,0,0,0,");

struct SettedDb : testsupport::RightsDb {
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(RightsDb::SetUp());
        common::App().Gov_Code = QStringLiteral("360000");
    }
    int count(const QString& where = QStringLiteral("1=1"), const QVariantList& p = {}) {
        return RightsDb::count(QStringLiteral("DB_SETTED_PERAMBULATE"), where, p);
    }
    // The texts of the right's main row, fields joined with "|".
    QString row(const QString& fields, const QString& key) {
        return rowText(QStringLiteral("select %1 from DB_SETTED_PERAMBULATE where ITEM_UID=? and "
                                      "ID_MINE_NO=1")
                           .arg(fields),
                       {key});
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
