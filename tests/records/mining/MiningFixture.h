// The shared plan-database fixture set up for the mining-right tests.
#pragma once

#include "common/Pinyin.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/RightsFixture.h"

namespace mining_test {

using testsupport::kOther;
using testsupport::kZoning;
// One square ring in degrees, and two rings.
inline const QString kRing =
    QStringLiteral("1,4,1,116.10,39.10,2,116.20,39.10,3,116.20,39.00,4,116.10,39.00,0,0,,1,");
inline const QString kTwoRings =
    QStringLiteral("2,4,1,116.10,39.10,2,116.20,39.10,3,116.20,39.00,4,116.10,39.00,0,0,,1,"
                   "3,1,116.30,39.10,2,116.40,39.10,3,116.40,39.05,0,0,,1,");

struct MiningDb : testsupport::RightsDb {
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(RightsDb::SetUp());
        common::App().Control_Mine_Codes = QString::fromLatin1(common::kControlMineCodes);
    }
    // The texts of a row, fields joined with "|" (null fields empty).
    QString row(const QString& table, const QString& fields, const QString& where,
                const QVariantList& p = {}) {
        return rowText(QStringLiteral("select %1 from %2 where %3").arg(fields, table, where), p,
                       false);
    }
};

} // namespace mining_test
