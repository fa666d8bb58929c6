/*
 * Builds the reference-area picker dialog. lookOf sets its size, caption, chooser and search by
 * area type. The constructor adds a red note for the plan-database types, hides 确 认 when browsing
 * and loads rows from the program's plan and dictionary connections. take stores the picked area,
 * except when browsing. pickReferenceArea refuses types outside 1 to 5 and runs one modally.
 */
#include "pickers/ReferencePickers.h"

#include "common/AppState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace pickers {

namespace {

PickerLook lookOf(int areaType, bool browse) {
    PickerLook look;
    look.caption = referenceCaption(areaType, browse);
    look.chooser = referenceChooser(areaType);
    look.search = referenceSearch(areaType);
    look.helpTopic = isDictionaryArea(areaType) ? 5343 : 5342;
    // Types 2, 4 and 5 get 6000 twips of height and every other type 8000; type 3 gets the same
    // width and minimum width, 10000.
    look.heightTwips = areaType == 2 || areaType == 4 || areaType == 5 ? 6000 : 8000;
    switch (areaType) {
    case 1:
        look.widthTwips = 6500;
        look.minWidthTwips = 8500;
        break;
    case 3:
        look.widthTwips = look.minWidthTwips = 10000;
        break;
    default:
        look.widthTwips = 8000;
        look.minWidthTwips = 12000;
        break;
    }
    return look;
}

} // namespace

ReferencePicker::ReferencePicker(int areaType, bool browse, QWidget* parent)
    : PickerDialog(lookOf(areaType, browse), referenceColumns(areaType), parent), m_type(areaType),
      m_browse(browse) {
    if (!isDictionaryArea(areaType)) {
        auto* note = new QLabel(
            QStringLiteral("对于[对国民经济具有重要价值的矿区、省级重点矿区（勘查区）、一般矿区（"
                           "勘查区）]，需在【数据维护】中先行定制。"),
            this);
        note->setWordWrap(true);
        note->setStyleSheet(QStringLiteral("color: red"));
        filterLine()->addWidget(note, 2);
    }
    okButton()->setVisible(!browse);
    auto& app = common::App();
    setRows(loadReferenceRows(areaType, app.Main_Conn.get(), app.Dict_Conn.get()));
}

bool ReferencePicker::take(const common::Pick_Row_Rec& row) {
    // A browse list returns false, so m_chosen stays empty.
    if (m_browse)
        return false;
    m_chosen = referenceArea(m_type, row);
    return true;
}

std::optional<common::ReferenceArea> pickReferenceArea(int areaType, QWidget* parent) {
    if (areaType < 1 || areaType > 5)
        return std::nullopt;
    ReferencePicker dlg(areaType, false, parent);
    dlg.exec();
    // Empty when the dialog closed without take storing a row.
    return dlg.chosen();
}

} // namespace pickers
