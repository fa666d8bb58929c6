/*
 * Turns a cell's text into a verdict and a committed text. read() refuses control characters,
 * commas, non-numbers and magnitudes of kCoordLimit or more, and it applies the degree bounds only
 * to values no larger than kDegreeValues. coordFault and coordCellValue trim first and share
 * read(), so a typed value and a pasted one meet the same rule. coordRefusal words the verdict as
 * a message, and firstCoordFault scans a grid with coordFault.
 */
#include "gridgraph/CoordValue.h"

#include "common/Runtime.h"
#include "gridgraph/CellTable.h"

#include <cmath>

namespace gridgraph {

namespace {

bool hasControl(const QString& s) {
    for (const QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

CoordFault read(const QString& s, double& v, CoordAxis axis) {
    v = 0;
    // An empty text passes with v left at 0.
    if (s.isEmpty())
        return CoordFault::None;
    if (hasControl(s))
        return CoordFault::NotANumber;
    // A comma would split the value in the stored text; the runtime's
    // number reading takes it for a thousands separator.
    const auto n = common::ToNumber(QStringView(s));
    if (!n || s.contains(QLatin1Char(',')))
        return CoordFault::NotANumber;
    // The limit is exclusive: 1e8 itself is OutOfRange, as are infinities and NaN.
    if (!std::isfinite(*n) || std::abs(*n) >= kCoordLimit)
        return CoordFault::OutOfRange;
    const double degrees = axis == CoordAxis::Longitude  ? 180
                           : axis == CoordAxis::Latitude ? 90
                                                         : kDegreeValues;
    // On the latitude axis, 95 is OutOfDegrees, but 20000 is above kDegreeValues, is taken for
    // plane metres and passes. On CoordAxis::Any, degrees equals kDegreeValues, so this test never
    // fires.
    if (std::abs(*n) <= kDegreeValues && std::abs(*n) > degrees)
        return CoordFault::OutOfDegrees;
    v = *n;
    return CoordFault::None;
}

} // namespace

CoordFault coordFault(const QString& text, CoordAxis axis) {
    double v;
    return read(common::Trim(text), v, axis);
}

CoordFault textCellFault(const QString& text) {
    return hasControl(text) ? CoordFault::ControlCharacter : CoordFault::None;
}

std::optional<QString> coordCellValue(const QString& typed, CoordFault* fault, CoordAxis axis) {
    double v;
    const CoordFault f = read(common::Trim(typed), v, axis);
    if (fault)
        *fault = f;
    if (f != CoordFault::None)
        return std::nullopt;
    // An empty typed text reads as 0, so it commits as the marker "0".
    const QString t = common::CStr(v);
    if (t == QLatin1String("0") || t == QLatin1String("-1") || t == QLatin1String("-2"))
        return t;
    // The test is on the signed value, so -20000 takes the four-decimal pattern while 20000 takes
    // two.
    if (v > 10000)
        return common::Format(v, QStringLiteral("0.00"));
    return common::Format(v, QStringLiteral("0.0000"));
}

QString coordRefusal(int row, CoordFault fault, CoordAction action, CoordAxis axis) {
    const QString head = QStringLiteral("第") + QString::number(row) + QStringLiteral("行坐标数据");
    // The closing phrase depends on the action: pasted, typed, or anything else for a save.
    const QString tail = action == CoordAction::Pasted
                             ? QStringLiteral("，粘贴未执行，请检查剪切板中的数据！")
                         : action == CoordAction::Typed ? QStringLiteral("，请重新输入！")
                                                        : QStringLiteral("，未能保存！");
    switch (fault) {
    case CoordFault::OutOfRange:
        return head + QStringLiteral("超出有效范围（绝对值应小于100000000）") + tail;
    case CoordFault::OutOfDegrees:
        return head +
               (axis == CoordAxis::Latitude
                    ? QStringLiteral("纬度超出有效范围（应在-90至90度之间）")
                    : QStringLiteral("经度超出有效范围（应在-180至180度之间）")) +
               tail;
    case CoordFault::ControlCharacter:
        return head + QStringLiteral("含有控制字符") + tail;
    default:
        return head + QStringLiteral("不是数值") + tail;
    }
}

CoordCellCheck firstCoordFault(const CellTable& grid, int rows,
                               std::initializer_list<std::pair<int, CoordAxis>> columns) {
    // Rows stop at whichever comes first, rows or the table's end. The fault returned is the first
    // in row order, then in the order of the column list.
    for (int r = 1; r <= rows && r < grid.rows(); ++r)
        for (const auto& [c, axis] : columns)
            if (const CoordFault f = coordFault(grid.text(r, c), axis); f != CoordFault::None)
                return {r, c, f, axis};
    return {};
}

} // namespace gridgraph
