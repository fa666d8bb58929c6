// What the mineral dialog tests share: a plan database as the main
// connection, the keys of one right, and a small dictionary with the unit
// cases that matter (one unit, two units, one empty unit, none).
#pragma once

#include "records/minerals/MineralDialogLogic.h"

#include "common/AppState.h"
#include "common/RecordHelpers.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/BoxScript.h"
#include "tests/support/PlanFixture.h"

#include <gtest/gtest.h>

namespace minerals_test {

inline const QString kRight = QStringLiteral("A0000000000000000000000000000001");
inline const QString kZoning = QStringLiteral("Z0000000000000000000000000000001");
inline const QString kOther = QStringLiteral("Z0000000000000000000000000000002");

// 32014 one metal unit, 32015 two, 31100 one empty unit, 10100 none; every
// mineral has one ore unit.
inline void useTestDictionaries(records::minerals::MineralDialogLogic& d) {
    d.minerals = {{3, 32014, QStringLiteral("钨矿")},
                  {3, 32015, QStringLiteral("锡矿")},
                  {3, 31100, QStringLiteral("铁矿")},
                  {1, 10100, QStringLiteral("煤")}};
    d.classes = {{1, QStringLiteral("能源矿产"), {}}, {3, QStringLiteral("金属矿产"), {}}};
    d.metalUnitsOf = [](const QString& c) {
        if (c == QLatin1String("32014"))
            return QStringList{QStringLiteral("吨(WO3)")};
        if (c == QLatin1String("32015"))
            return QStringList{QStringLiteral("吨"), QStringLiteral("千克")};
        if (c == QLatin1String("31100"))
            return QStringList{QString()};
        return QStringList{};
    };
    d.oreUnitsOf = [](const QString& c) {
        return c.isEmpty() ? QStringList{} : QStringList{QStringLiteral("万吨")};
    };
}

struct MineralDb : ::testing::Test {
    testsupport::PlanFixture plan;
    // A box the test did not announce (script.expect) fails it.
    testsupport::BoxScript script;

    void SetUp() override {
        ASSERT_TRUE(plan.ok());
        plan.makeMain();
        common::App().Control_Mine_Codes = QString::fromLatin1(common::kControlMineCodes);
    }
    void TearDown() override { script.verify(); }
    platform::db::Connection& conn() { return *plan.conn(); }
    // The rows of the right in the zoning, the given fields joined with "|".
    QVariantList stored(const QString& table, const QString& fields, const QString& faq = kZoning) {
        QVariantList out;
        platform::db::Recordset rs;
        rs.open(QStringLiteral("select %1 from %2 where ITEM_UID=? and FAQ_UID=? order by "
                               "ID_MINE_NO")
                    .arg(fields, table),
                conn(), platform::db::CursorType::ForwardOnly, platform::db::LockType::ReadOnly,
                {kRight, faq});
        for (; !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (int i = 0; i < rs.fieldCount(); ++i)
                row << common::Get_FieldStr(rs.field(i));
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
};

} // namespace minerals_test
