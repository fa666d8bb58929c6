/*
 * Turns a stored coordinate text into the cell text of the attached tables, and tidies reserve
 * figures. Format_Coordinate_Text walks the text once with ValueReader, which only moves forward
 * over comma-ended values, and builds the output in the same pass.
 */
#include "reports/core/CellTexts.h"

#include "common/Runtime.h"

#include <QStringView>

namespace reports {

namespace {

// Reads the comma-ended values of a stored coordinate text, left to right.
class ValueReader {
public:
    explicit ValueReader(QStringView text) : m_text(text) {}

    // The next value, blanks around it removed; false (and nothing read)
    // when no comma is left.
    bool next(QStringView& value) {
        // A value counts only when a comma ends it, so any text after the last comma is never
        // returned by next and is left for rest().
        const qsizetype comma = m_text.indexOf(u',', m_pos);
        if (comma < 0)
            return false;
        value = trimBlanks(m_text.mid(m_pos, comma - m_pos));
        m_pos = comma + 1;
        return true;
    }
    bool hasComma() const { return m_text.indexOf(u',', m_pos) >= 0; }
    // What follows the last value read (a value without its comma).
    QStringView rest() const { return m_text.mid(m_pos); }
    bool restIsBlank() const { return rest().trimmed().isEmpty(); }

private:
    // Only spaces are stripped, not tabs or line breaks; restIsBlank uses trimmed() instead.
    static QStringView trimBlanks(QStringView v) {
        qsizetype b = 0, e = v.size();
        while (b < e && v[b] == u' ')
            ++b;
        while (e > b && v[e - 1] == u' ')
            --e;
        return v.mid(b, e - b);
    }
    QStringView m_text;
    qsizetype m_pos = 0;
};

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

QString Format_Coordinate_Text(const QString& text, int layout) {
    const bool mining = layout == kMiningLayout;
    const int pointValues = mining ? 3 : 2;
    const int terminatorValues = mining ? 4 : 3;
    ValueReader reader(text);
    QStringView v;
    if (!reader.next(v)) // the ring count, not used further
        return {};
    QString out;
    out.reserve(text.size());
    int items = 0;
    for (;;) {
        // Running out of commas where a ring count is due is the normal end, and what was built is
        // kept. For example, the area text "1,3,a,b,c,d,e,f,g,h,i," gives "a,b;c,d;\r\ne,f;g,h;"
        // and stops here.
        if (!reader.next(v))
            return out;
        // The count is read leniently, so a word gives 0 and then fails the three-point check
        // below.
        const std::int32_t count = common::CInt(common::Val(v));
        if (count < 3)
            return {};
        for (std::int32_t p = 0; p < count; ++p) {
            QStringView values[3];
            for (int i = 0; i < pointValues; ++i)
                if (!reader.next(values[i]))
                    return {};
            // In the mining layout the first of the three values is the point number, and it is
            // dropped.
            const QStringView* xy = mining ? values + 1 : values;
            out += xy[0];
            out += u',';
            out += xy[1];
            out += u';';
            if (++items % 2 == 0)
                out += kCrLf;
        }
        QStringView t[4];
        for (int i = 0; i < terminatorValues; ++i) {
            if (reader.next(t[i]))
                continue;
            // The text ends inside the terminator: accepted only when just
            // its last value lacks the comma.
            if (i != terminatorValues - 1)
                return {};
            if (mining) {
                out += t[0];
                out += u',';
                out += t[1];
                out += u',';
                out += t[2];
                out += u',';
                out += common::Trim(reader.rest().toString());
            } else {
                out += t[0];
                out += u',';
                out += t[1];
                out += u';';
            }
            // items is not advanced here, so the test counts this final terminator as the next
            // item.
            if ((items + 1) % 2 == 0)
                out += kCrLf;
            return out;
        }
        out += t[0];
        out += u',';
        out += t[1];
        if (mining) {
            out += u',';
            out += t[2];
            out += u',';
            out += t[3];
        }
        out += u';';
        // No line break is added when only blanks remain, so the text does not end with an empty
        // line.
        if (++items % 2 == 0 && !reader.restIsBlank())
            out += kCrLf;
    }
}

QString Fix_Decimal_Text(const QString& text) {
    if (common::Val(text) == 0)
        return {};
    if (text.startsWith(u'.'))
        return QStringLiteral("0") + text;
    return text;
}

} // namespace reports
