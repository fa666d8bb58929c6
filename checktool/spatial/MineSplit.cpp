#include "checktool/spatial/MineSplit.h"

#include "checktool/spatial/geo/CheckCoord.h"
#include "checktool/spatial/geo/FieldReader.h"
#include "common/Coordinates.h"
#include "common/Runtime.h"
#include "overlap/engine/MineRings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace checktool::spatial {

namespace {

QString fromView(std::string_view v) {
    return QString::fromUtf8(v.data(), qsizetype(v.size()));
}

overlap::MineRingOptions options(DegreeForm form) {
    overlap::MineRingOptions o;
    o.minPoints = 1;
    o.val = [](std::string_view v) {
        double d = 0;
        return plainDecimal(v, d) ? d : common::Val(fromView(v));
    };
    o.planeToDegree = [](double width, double x, double y, double& lon, double& lat) {
        GK_Coor_To_Degree(width, x, y, lon, lat);
        return true;
    };
    if (form == DegreeForm::ThreeDigit)
        o.degreeToDms = [](double d) { return common::Degree_To_DMS(d).toStdString(); };
    else
        o.degreeToDms = [](double d) { return Degree_To_DMS_Str(d).toStdString(); };
    o.generalNumber = [](double d) {
        // Fifteen significant digits without trailing zeros, as CStr writes
        // them; its exponent form is left to CStr.
        char buf[40];
        const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
        if (r.ec == std::errc() && std::isfinite(d) &&
            std::find(buf, r.ptr, 'e') == r.ptr)
            return std::string(buf, r.ptr);
        return common::CStr(d).toStdString();
    };
    o.round6 = [](double d) {
        return common::Val(common::Format(d, QStringLiteral("###000.000000")));
    };
    return o;
}

} // namespace

int Split_Mine_Rings(std::string_view text, std::vector<std::string>& rings, DegreeForm form) {
    static const overlap::MineRingOptions three = options(DegreeForm::ThreeDigit);
    static const overlap::MineRingOptions two = options(DegreeForm::TwoDigit);
    const int n =
        overlap::Mine_To_Area_Rings(text, rings, form == DegreeForm::ThreeDigit ? three : two);
    if (n < 0)
        rings.clear();
    return n;
}

std::string Plane_Area_To_Degree(std::string_view text) {
    // Fields up to the next comma; the last one may end the text without it.
    std::size_t pos = 0;
    auto next = [&](std::string_view& f) {
        const std::size_t c = text.find(',', pos);
        if (c == std::string_view::npos)
            return false;
        f = text.substr(pos, c - pos);
        pos = c + 1;
        return true;
    };
    auto value = [](std::string_view f) {
        double d = 0;
        return plainDecimal(f, d) ? d : common::Val(fromView(f));
    };
    std::string out;
    bool converted = false;
    std::size_t copied = 0; // text before this offset is in out already
    std::string_view f;
    if (!next(f))
        return std::string(text);
    while (next(f)) {
        const double n = std::nearbyint(value(f));
        if (!(n >= 1) || n > double(text.size()))
            break;
        for (long long i = 0; i < (long long)n; ++i) {
            const std::size_t at = pos;
            std::string_view xs, ys;
            if (!next(xs) || !next(ys))
                break;
            const double x = value(xs), y = value(ys);
            if (x < 1000 && y < 1000)
                continue;
            const double w = common::zoneWidthOfY(y, common::ZoneBound::Exclusive24);
            if (w == 0 || x < 1000 || y < 1000)
                return {};
            double lon = 0, lat = 0;
            GK_Coor_To_Degree(w, x, y, lon, lat);
            out.append(text.substr(copied, at - copied));
            for (double d : {lon, lat}) {
                const double d6 = common::Val(common::Format(d, QStringLiteral("###000.000000")));
                out += common::Degree_To_DMS(d6).toStdString();
                out += ',';
            }
            copied = pos;
            converted = true;
        }
        for (int k = 0; k < 3; ++k)
            if (!next(f))
                break;
    }
    if (!converted)
        return std::string(text);
    out.append(text.substr(copied));
    return out;
}

int Split_Mine_Rings(QStringView text, QStringList& rings, DegreeForm form) {
    std::vector<std::string> out;
    const int n = Split_Mine_Rings(text.toUtf8().toStdString(), out, form);
    rings.clear();
    for (const std::string& s : out)
        rings << QString::fromStdString(s);
    return n;
}

} // namespace checktool::spatial
