/*
 * Converts between the coordinate grid and a comma-separated coordinate text, in both directions.
 * Build_ZB_String writes the grid's data rows as a ring count, then each ring's point count,
 * points and ring-end values. Get_XY_Area turns that text into a line count followed by one line
 * per point and per ring end. Load_Grid_Rows fills the grid from such lines and picks planar or
 * geographic captions. checkMiningValues reports the first bad cell.
 */
#include "gridgraph/MineCoordText.h"

#include "common/Runtime.h"
#include "common/TextUtil.h"
#include "platform/ui/MessageBox.h"

#include <QGuiApplication>

#include <optional>

namespace gridgraph {

namespace {

// A plain comma inside a value would split the text into extra values, so commas inside values are
// swapped for this one.
const QChar kWideComma(0xFF0C);

// A value as written into the text: never with a ",". A number typed with
// thousands commas loses them; any other comma becomes the full-width one.
QString protectValue(const QString& v, bool numberColumn = true) {
    if (!v.contains(QLatin1Char(',')))
        return v;
    // The point-number column passes false, so its commas always become full-width, even when the
    // value is a number.
    if (numberColumn && common::IsNumeric(v)) {
        QString s = v;
        s.remove(QLatin1Char(','));
        return s;
    }
    QString s = v;
    s.replace(QLatin1Char(','), kWideComma);
    return s;
}

// Thrown inside Get_XY_Area's read loop and caught there, where its number and description go into
// a message box.
struct ReadFault {
    int number;
    QString description;
};

// Reads values off a text front to back without copying what is left; the
// next comma is looked for once, so the whole read stays linear.
class ValueReader {
public:
    // Finding the first comma at once makes hasComma valid before any take.
    explicit ValueReader(const QString& text) : m_text(text) { findComma(); }
    bool hasComma() const { return m_comma >= 0; }
    // The next value, trimmed, without its comma; nullopt when no comma follows.
    std::optional<QString> take() {
        if (m_comma < 0)
            return std::nullopt;
        QString v = common::Trim(m_text.sliced(m_pos, m_comma - m_pos));
        m_pos = m_comma + 1;
        findComma();
        return v;
    }
    QString rest() const { return m_text.sliced(m_pos); }
    void skipAll() { m_pos = m_text.size(), m_comma = -1; }

private:
    void findComma() { m_comma = m_text.indexOf(QLatin1Char(','), m_pos); }
    // Only a reference is held, so the string must outlive the reader. Get_XY_Area reads its local
    // copy, not the text that Rest overwrites.
    const QString& m_text;
    qsizetype m_pos = 0;
    qsizetype m_comma = -1;
};

} // namespace

bool isRingEndRow(const CellTable& t, int r) {
    return common::Trim(t.text(r, col::PointNo)) == kRingEnd;
}

// Rows 1 to rows-2 hold data, so fewer than 3 rows gives an empty string. Example: points
// (A,10,20) and (B,11,21), then a ring-end row with 5, 6, m and a blank Kind. These give
// "1,2,A,10,20,B,11,21,5,6,m,1,".
QString Build_ZB_String(CellTable& grid) {
    QString out;
    if (grid.rows() < 3)
        return out;
    QString ring;
    int points = 0;
    int rings = 0;
    for (int r = 1; r <= grid.rows() - 2; ++r) {
        if (isRingEndRow(grid, r)) {
            ring += protectValue(common::Trim(grid.text(r, col::X))) + QLatin1Char(',');
            ring += protectValue(common::Trim(grid.text(r, col::Y))) + QLatin1Char(',');
            QString mark = common::Trim(grid.text(r, col::Mark));
            mark.replace(QLatin1Char(','), kWideComma);
            ring += mark + QLatin1Char(',');
            // The default Kind is written back into the grid, so building the text also changes
            // the table.
            if (common::Trim(grid.text(r, col::Kind)).isEmpty())
                grid.setText(r, col::Kind, QStringLiteral("1"));
            ring += protectValue(common::Trim(grid.text(r, col::Kind))) + QLatin1Char(',');
            out += QString::number(points) + QLatin1Char(',') + ring;
            ++rings;
            ring.clear();
            points = 0;
        } else {
            for (int c = col::PointNo; c <= col::Y; ++c)
                ring += protectValue(common::Trim(grid.text(r, c)), c != col::PointNo) +
                        QLatin1Char(',');
            ++points;
        }
    }
    // Points left over after the last ring end still form a ring. Four more commas give it empty
    // X, Y, Mark and Kind values.
    if (!isRingEndRow(grid, grid.rows() - 2)) {
        out += QString::number(points) + QLatin1Char(',') + ring + QStringLiteral(",,,,");
        ++rings;
    }
    return QString::number(rings) + QLatin1Char(',') + out;
}

// Example: "1,2,A,10,20,B,11,21,5,6,m,1," gives "3\r\nA,10,20,\r\nB,11,21,\r\n*,5,6,m,1\r\n", and
// text becomes empty.
QString Get_XY_Area(QString& text) {
    text = common::Del_CRLF(text);
    const QString all = text;
    ValueReader in(all);
    if (!in.hasComma())
        return {};
    // What was not read stays in text, whichever way the reading ends.
    struct Rest {
        QString& text;
        const ValueReader& in;
        ~Rest() { text = in.rest(); }
    } rest{text, in};
    try {
        in.take(); // the ring count is not used
        QString lines;
        // The "*," prefixes and line breaks make the output longer than the input, so extra room
        // is reserved.
        lines.reserve(all.size() + all.size() / 4);
        int lineCount = 0;
        while (in.hasComma()) {
            const QString countText = *in.take();
            const auto count = common::ToNumber(QStringView(countText));
            if (!count)
                throw ReadFault{13, QStringLiteral("类型不匹配")};
            // The count is rounded half to even and must fit a signed 16-bit range; otherwise a
            // fault is raised.
            const double rounded = common::RoundHalfEven(*count);
            if (rounded < -32768 || rounded > 32767)
                throw ReadFault{6, QStringLiteral("溢出")};
            // No points (or a negative count): the ring-end line alone.
            const int n = static_cast<int>(rounded);
            for (int i = 0; i < n; ++i) {
                for (int k = 0; k < 3; ++k) {
                    const auto v = in.take();
                    // If the commas run out partway through a ring, the result is empty, while
                    // text keeps the unread tail.
                    if (!v)
                        return {};
                    lines += *v;
                    lines += QLatin1Char(',');
                }
                lines += QStringLiteral("\r\n");
                ++lineCount;
            }
            lines += QStringLiteral("*,");
            for (int k = 0; k < 3; ++k) {
                const auto v = in.take();
                if (!v)
                    return {};
                lines += *v;
                lines += QLatin1Char(',');
            }
            bool end = false;
            // The last ring's Kind may have no comma after it. Then the trimmed rest becomes Kind
            // and reading stops.
            if (const auto v = in.take()) {
                lines += *v;
            } else {
                lines += common::Trim(in.rest());
                in.skipAll();
                end = true;
            }
            lines += QStringLiteral("\r\n");
            ++lineCount;
            if (end)
                break;
        }
        return QString::number(lineCount) + QStringLiteral("\r\n") + lines;
    } catch (const ReadFault& f) {
        platform::ui::msgBox(QStringLiteral("坐标错误: ") + QLatin1Char(' ') +
                                 QString::number(f.number) + QStringLiteral("\n\r") + f.description,
                             platform::ui::Icon::None, QGuiApplication::applicationDisplayName());
        return {};
    }
}

// Writes row 0 by column index, 0 to col::Count-1, from the six-entry caption table.
void setMiningCaptions(CellTable& grid) {
    static const char* const captions[] = {"序号",           "拐点号",   "X_坐标(起标高)",
                                           "Y_坐标(止标高)", "矿体标识", "性质"};
    for (int c = 0; c < col::Count; ++c)
        grid.setText(0, c, QString::fromUtf8(captions[c]));
}

void setCoordCaptions(CellTable& grid, int coordType) {
    if (coordType != 0) {
        grid.setText(0, col::X, QStringLiteral("经度(起标高)"));
        grid.setText(0, col::Y, QStringLiteral("纬度(止标高)"));
    } else {
        grid.setText(0, col::X, QStringLiteral("X_坐标(起标高)"));
        grid.setText(0, col::Y, QStringLiteral("Y_坐标(止标高)"));
    }
}

namespace {

// Number text of a loaded value. A value that is not a number is kept as
// typed, so that the check shows it instead of a silent 0.
QString loadedNumber(const QString& v, const QString& pattern) {
    const QString t = common::Trim(v);
    if (!t.isEmpty() && !common::IsNumeric(t))
        return t;
    const double x = common::Val(t);
    return pattern.isEmpty() ? common::CStr(x) : common::Format(x, pattern);
}

} // namespace

bool Load_Grid_Rows(const QString& rowText, CellTable& grid, int& coordType) {
    if (!rowText.contains(QLatin1Char('\n')))
        return false;
    QStringList lines = rowText.split(QLatin1Char('\n'));
    // What follows the last line feed is not a line.
    lines.removeLast();
    const int declared = common::CInt(common::Val(lines.value(0)));
    const int available = static_cast<int>(lines.size()) - 1;
    grid.setRows(std::clamp(declared, 0, std::max(available, 0)) + 2);
    for (int r = 1; r < grid.rows(); ++r)
        grid.clearRow(r, 0);
    int r = 1;
    // A blank line, or a point line with no comma, ends loading early. The rows after it are cut
    // by the setRows below.
    for (; r <= available && r <= grid.rows() - 2; ++r) {
        QString line = lines[r];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (common::Trim(line).isEmpty())
            break;
        grid.setText(r, col::No, QString::number(r));
        const auto p = line.indexOf(QLatin1Char(','));
        const QString no = common::Trim(p < 0 ? line : line.left(p));
        grid.setText(r, col::PointNo, no);
        QString rest = p < 0 ? QString() : line.mid(p + 1);
        if (no == kRingEnd) {
            const QStringList v = rest.split(QLatin1Char(','));
            grid.setText(r, col::X, loadedNumber(v.value(0), {}));
            grid.setText(r, col::Y, loadedNumber(v.value(1), {}));
            grid.setText(r, col::Mark, common::Trim(v.value(2)));
            // Everything after the third value is joined back with commas, so "*,5,6,m,1" gives
            // Kind "1", and a Kind holding commas stays whole.
            grid.setText(r, col::Kind, loadedNumber(v.mid(3).join(QLatin1Char(',')), {}));
        } else {
            if (p < 0)
                break;
            const auto q = rest.indexOf(QLatin1Char(','));
            grid.setText(r, col::X,
                         loadedNumber(q < 0 ? rest : rest.left(q), QStringLiteral("0.0000")));
            // For "A,10,20," the rest is "10,20,", so X is "10" and Y is "20" once the trailing
            // comma is dropped.
            QString yText = q < 0 ? QString() : rest.mid(q + 1);
            if (yText.endsWith(QLatin1Char(',')))
                yText.chop(1);
            grid.setText(r, col::Y, loadedNumber(yText, QStringLiteral("0.0000")));
        }
    }
    // Rows the text announced but did not hold are left out.
    grid.setRows(r + 1);
    grid.clearRow(grid.entryRow(), 0);

    // Both first-row values under 1000, such as 116.3 and 39.9, mean coordType 1, which is
    // geographic. Anything else means 0, which is planar.
    const bool geographic =
        common::Val(grid.text(1, col::X)) < 1000 && common::Val(grid.text(1, col::Y)) < 1000;
    coordType = geographic ? 1 : 0;
    setCoordCaptions(grid, coordType);
    // For planar grids, each point row whose Y exceeds 1000 has its numeric X and Y reformatted
    // from the four decimals set at loading to two.
    if (coordType == 0) {
        for (int i = 1; i <= grid.rows() - 2; ++i) {
            if (isRingEndRow(grid, i) || common::Val(grid.text(i, col::Y)) <= 1000)
                continue;
            for (int c : {col::X, col::Y})
                if (common::IsNumeric(grid.text(i, c)))
                    grid.setText(
                        i, c, common::Format(common::Val(grid.text(i, c)), QStringLiteral("0.00")));
        }
    }
    return true;
}

// Scans row by row over columns PointNo through Kind and returns the first fault. PointNo and Mark
// use the text rule and the others the coordinate rule. With no fault, a default result comes
// back.
CoordCellCheck checkMiningValues(const CellTable& grid) {
    const int rows = grid.rows() - 2;
    for (int r = 1; r <= rows; ++r)
        for (int c = col::PointNo; c <= col::Kind; ++c) {
            const QString t = grid.text(r, c);
            const CoordFault f =
                c == col::PointNo || c == col::Mark ? textCellFault(t) : coordFault(t);
            if (f != CoordFault::None)
                return {r, c, f, CoordAxis::Any};
        }
    return {};
}

} // namespace gridgraph
