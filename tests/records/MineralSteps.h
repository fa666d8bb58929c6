// The mineral dialog driven as a user would, for the right windows' tests.
#pragma once

#include "records/minerals/MineralDialog.h"
#include "tests/support/gui/GuiSteps.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace testsupport {

// The first character typed into the row's name box, then the mineral
// clicked in the list that opens.
inline void chooseMineral(records::minerals::MineralDialog* d, int row, const QString& name) {
    QLineEdit* nameBox = d->box(row, records::minerals::MineralDialogLogic::Col::Name);
    nameBox->setFocus();
    ASSERT_EQ(d->logic().activeRow, row);
    typeText(nameBox, name.left(1));
    ASSERT_TRUE(d->List1(0)->isVisible()) << name.toStdString();
    clickItem(d->List1(0), name);
}

} // namespace testsupport
