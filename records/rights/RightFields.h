// What the four right windows do alike with the fields of a right's main
// row: reading and writing a column by the box rules (a box holding nothing
// but blanks counts as empty everywhere), the check rules of dates and
// numbers, the bounds shown as degrees, the shown sequence, and a stored
// boundary that the window could not read.
#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QVariant>

#include <array>
#include <optional>

namespace records::rights {

// A column as its box shows it ("" for Null).
QString str(platform::db::Recordset& rs, const char* field);
// A number column in a display pattern ("0.0###").
QString fmt(platform::db::Recordset& rs, const char* field, const char* pattern);
// A text box into its column as typed ("" stays "").
void setText(platform::db::Recordset& rs, const char* field, const QString& text);
// A number box into its column: Null when the box is blank.
void setNum(platform::db::Recordset& rs, const char* field, const QString& text);
// A date box into its column: its date when it holds one, Null when blank.
void setDate(platform::db::Recordset& rs, const char* field, const QString& text);

// Check01's rules: a box holding something other than blanks that is no
// date / no number is refused (a blank box is cleared on the save).
bool dateRefused(const QString& text);
bool numberRefused(const QString& text);

// The four bounds of the shown row (west, east, south, north; 0 for Null) as
// the boxes show them in degrees, minutes and seconds, in boxes[0..3]. The
// shown right's range becomes the program's Cur_Range.
void showBounds(platform::db::Recordset& rs, QString* boxes);
// QT_SEQUENCE of the shown row (0 for Null).
int sequenceOf(platform::db::Recordset& rs);

// The boundary text a right holds, which the window may be unable to read:
// such a text is kept on every save until the user enters a new boundary,
// so that it is never replaced by an empty one.
class StoredBoundary {
public:
    // A right shown: its stored text and whether the window could read it.
    void show(const QVariant& stored, bool readable);
    // A new right, or the screen cleared.
    void clear();
    // The user entered a new boundary (typed, pasted or handed in).
    void edit() { m_edited = true; }
    bool edited() const { return m_edited; }
    // The stored text could not be read, and no new one was entered.
    bool kept() const { return m_unreadable && !m_edited; }
    bool unreadable() const { return m_unreadable; }
    const QString& stored() const { return m_stored; }
    // What a save writes: the text the screen holds, or nothing (the stored
    // boundary stays) while kept().
    std::optional<QString> toWrite(const QString& screenText) const;
    // A save wrote `written` (nothing: the stored one stayed).
    void saved(const std::optional<QString>& written);

private:
    QString m_stored;
    bool m_unreadable = false;
    bool m_edited = false;
};

} // namespace records::rights
