// The registration right pickers (调采矿权库 / 调探矿权库) without widgets:
// their columns, chooser and search texts, the record a registration row
// gives, and the right a picked record hands to the window of existing
// rights.
#pragma once

#include "common/ProgramWindows.h"
#include "common/PickList.h"
#include "pickers/RegistrationAccess.h"

#include <QHash>

#include <optional>

namespace pickers {

using common::Registration;

// The list columns, chooser entries and search texts of a picker.
std::vector<common::PickColumn> registeredColumns(Registration which);
QStringList registeredChooser(Registration which);
common::SearchTable registeredSearch(Registration which);

// A date as "YYYY/MM/DD"; empty stays empty, a text that is no date stays.
QString regDate(const QString& value);
// A number in the pattern "#.00" (picker) or "0.00" (import lists); empty
// stays empty, a text that is no number stays.
QString regNumber(const QString& value, const QString& pattern);

// Names and pinyin initials of the values a load meets, each looked up once:
// a long list repeats the same minerals, phases and holders.
class RegTexts {
public:
    QString fieldText(const QString& field, const QString& value);
    QString initials(const QString& text);

private:
    QHash<QString, QString> m_names, m_initials;
};

// The record of one registration row; `authority` is the exploration
// database's issuing authority (mining rows carry their own).
common::Pick_Row_Rec registeredRecord(Registration which, const RegRow& row, const Authority& authority,
                              RegTexts& texts);
// The picker's rows of a source; the exploration picker reads the authority
// first.
std::vector<common::Pick_Row_Rec> loadRegisteredRows(RegistrationAccess& access, Registration which,
                                             RegSource source);

// What the picked row writes into the window of existing rights, by the plan
// column each box stores; none for a row without a name (the picker then
// closes without writing). The phase and the scale unit are left out when
// empty, so the window's choice keeps its selection.
std::optional<common::RegisteredRight> registeredRight(Registration which, const common::Pick_Row_Rec& row);

} // namespace pickers
