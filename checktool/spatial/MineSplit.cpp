/*
 * Binds the overlap engine's mining-ring reader and plane-to-degree converter to the check tool's
 * own number reading, projection and degree-text writing. `options` builds one `MineRingOptions`
 * set for a degree form, and `formOptions` keeps one static set per form. The public functions
 * pass the matching set to the engine, and the Qt overload goes through UTF-8 on the way in and
 * out.
 */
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
    // Plain digit fields are read with `plainDecimal` without building a `QString`; anything else
    // goes to the runtime's `Val`.
    o.val = [](std::string_view v) {
        double d = 0;
        return plainDecimal(v, d) ? d : common::Val(fromView(v));
    };
    // Always reports success; a plane value below 1000 comes back as 0, 0 from
    // `GK_Coor_To_Degree`.
    o.planeToDegree = [](double width, double x, double y, double& lon, double& lat) {
        GK_Coor_To_Degree(width, x, y, lon, lat);
        return true;
    };
    // The two-digit form goes through `Degree_To_DMS_Str`, which rounds to whole seconds; the
    // three-digit form keeps fractions of a second.
    if (form == DegreeForm::ThreeDigit)
        o.degreeToDms = [](double d) { return common::Degree_To_DMS(d).toStdString(); };
    else
        o.degreeToDms = [](double d) { return Degree_To_DMS_Str(d).toStdString(); };
    o.generalNumber = [](double d) {
        // Fifteen significant digits without trailing zeros, as CStr writes
        // them; its exponent form is left to CStr.
        char buf[40];
        const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
        // For example, 116.5 gives "116.5", while 1e20 gives "1e+20" and falls back to `CStr`, as
        // does a non-finite value.
        if (r.ec == std::errc() && std::isfinite(d) && std::find(buf, r.ptr, 'e') == r.ptr)
            return std::string(buf, r.ptr);
        return common::CStr(d).toStdString();
    };
    o.round6 = [](double d) {
        // Writing six decimals and reading them back rounds the value to 1e-6 exactly as the
        // runtime's `Format` does.
        return common::Val(common::Format(d, QStringLiteral("###000.000000")));
    };
    return o;
}

const overlap::MineRingOptions& formOptions(DegreeForm form) {
    // Function-local statics, so each set is built once, on the first call.
    static const overlap::MineRingOptions three = options(DegreeForm::ThreeDigit);
    static const overlap::MineRingOptions two = options(DegreeForm::TwoDigit);
    return form == DegreeForm::ThreeDigit ? three : two;
}

} // namespace

int Split_Mine_Rings(std::string_view text, std::vector<std::string>& rings, DegreeForm form) {
    const int n = overlap::Mine_To_Area_Rings(text, rings, formOptions(form));
    // On failure the output is emptied, so a partial ring list never reaches the caller.
    if (n < 0)
        rings.clear();
    return n;
}

std::string Plane_Area_To_Degree(std::string_view text) {
    return overlap::Plane_Area_To_Degree(text, formOptions(DegreeForm::ThreeDigit));
}

int Split_Mine_Rings(QStringView text, QStringList& rings, DegreeForm form) {
    std::vector<std::string> out;
    // The inner call has already emptied `out` on -1, so `rings` ends up empty then too.
    const int n = Split_Mine_Rings(text.toUtf8().toStdString(), out, form);
    rings.clear();
    for (const std::string& s : out)
        rings << QString::fromStdString(s);
    return n;
}

} // namespace checktool::spatial
