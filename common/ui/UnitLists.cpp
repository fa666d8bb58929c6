/*
 * Refills a list or combo box from the dictionary's unit list for a code, replacing whatever it
 * held.
 */
#include "common/ui/UnitLists.h"

#include "common/Dict.h"

#include <QComboBox>
#include <QListWidget>

namespace common {

namespace {

void fillList(QListWidget* list, const QStringList& items) {
    list->clear();
    list->addItems(items);
    // Zero or several entries leave no row selected.
    if (list->count() == 1)
        list->setCurrentRow(0);
}

} // namespace

void Fill_MetalUnit(const QString& code, QListWidget* list) {
    fillList(list, metalUnits(code));
}

void Fill_OreUnit(const QString& code, QListWidget* list) {
    fillList(list, oreUnits(code));
}

void Fill_ScaleUnit(const QString& code, QComboBox* combo) {
    combo->clear();
    const QStringList items = scaleUnits(code);
    combo->addItems(items);
    // An empty list leaves the combo with no current item.
    if (!items.isEmpty())
        combo->setCurrentIndex(0);
}

} // namespace common
