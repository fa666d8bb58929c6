// Walk over the comma-ended fields of a stored coordinate text.
#pragma once

#include <QString>
#include <QStringView>

#include <string_view>

namespace checktool::spatial {

class FieldReader {
public:
    explicit FieldReader(QStringView text) : m_text(text) {}

    // The text from the current position on still holds a comma.
    bool hasComma() const { return m_text.indexOf(u',', m_pos) >= 0; }
    // Characters not read yet.
    qsizetype remaining() const { return m_text.size() - m_pos; }
    QStringView rest() const { return m_text.mid(m_pos); }

    // The field before the next comma; false (nothing moved) when no comma follows.
    bool next(QStringView& field) {
        const qsizetype c = m_text.indexOf(u',', m_pos);
        if (c < 0)
            return false;
        field = m_text.mid(m_pos, c - m_pos);
        m_pos = c + 1;
        return true;
    }
    bool skip() {
        QStringView f;
        return next(f);
    }
    // The rest of the text as the last field; the walk ends.
    QStringView takeRest() {
        const QStringView r = rest();
        m_pos = m_text.size();
        return r;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

// A field that is a plain decimal (digits with at most one point, blanks
// around), read without the general reader; false for anything else, which
// callers read the general way. Both give the same value for such a field.
bool plainDecimal(QStringView field, double& v);
bool plainDecimal(std::string_view field, double& v);
// Decimal degrees of a plain packed degree field (ddd.mmss), as reading its
// general-number text with DMS_Str_To_Degree gives them; false when the
// field is not plain, has more than 15 significant digits or 1000 degrees
// or more.
bool plainPackedDegrees(QStringView field, double& degrees);

// A count field: its leading number rounded to the nearest whole number.
// False for a value no count can hold.
bool readCount(QStringView field, int& n);
// A value field: its leading number, 0 when there is none.
double readValue(QStringView field);

} // namespace checktool::spatial
