#include "gridgraph/CoordValue.h"

#include "common/Runtime.h"

#include <cmath>

namespace gridgraph {

namespace {

CoordFault read(const QString& s, double& v) {
    v = 0;
    if (s.isEmpty())
        return CoordFault::None;
    // A comma would split the value in the stored text; the runtime's
    // number reading takes it for a thousands separator.
    const auto n = common::ToNumber(QStringView(s));
    if (!n || s.contains(QLatin1Char(',')))
        return CoordFault::NotANumber;
    if (!std::isfinite(*n) || std::abs(*n) >= kCoordLimit)
        return CoordFault::OutOfRange;
    v = *n;
    return CoordFault::None;
}

} // namespace

CoordFault coordFault(const QString& text) {
    double v;
    return read(common::Trim(text), v);
}

std::optional<QString> coordCellValue(const QString& typed, CoordFault* fault) {
    double v;
    const CoordFault f = read(common::Trim(typed), v);
    if (fault)
        *fault = f;
    if (f != CoordFault::None)
        return std::nullopt;
    const QString t = common::CStr(v);
    if (t == QLatin1String("0") || t == QLatin1String("-1") || t == QLatin1String("-2"))
        return t;
    if (v > 10000)
        return common::Format(v, QStringLiteral("0.00"));
    return common::Format(v, QStringLiteral("0.0000"));
}

QString coordRefusal(int row, CoordFault fault, bool pasted) {
    const QString head = QStringLiteral("第") + QString::number(row) + QStringLiteral("行坐标数据");
    const QString tail = pasted ? QStringLiteral("，粘贴未执行，请检查剪切板中的数据！")
                                : QStringLiteral("，请重新输入！");
    if (fault == CoordFault::OutOfRange)
        return head + QStringLiteral("超出有效范围（绝对值应小于100000000）") + tail;
    return head + QStringLiteral("不是数值") + tail;
}

} // namespace gridgraph
