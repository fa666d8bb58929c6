// Walk over the comma-ended fields of a stored coordinate text.
#pragma once

#include <QString>
#include <QStringView>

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

// A count field: its leading number rounded to the nearest whole number.
// False for a value no count can hold.
bool readCount(QStringView field, int& n);
// A value field: its leading number, 0 when there is none.
double readValue(QStringView field);

} // namespace checktool::spatial
