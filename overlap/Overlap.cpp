/*
 * Wires the overlap engine to the programs' shared runtime: number reading and fixed-eight-decimal
 * formatting, a warning notification for an unreasonable area, and the options for reading
 * mining-layout texts. attachProgramServices installs the hooks and events on one Engine. Every
 * engine shares the one events object. The QString Mine_To_Area_Rings converts text to and from
 * the std::string overload using the main program's options.
 */
#include "overlap/Overlap.h"

#include "common/Coordinates.h"
#include "common/Runtime.h"
#include "platform/core/Notify.h"

namespace overlap {

namespace {

QString fromView(std::string_view v) {
    return QString::fromUtf8(v.data(), qsizetype(v.size()));
}

class MessageBoxEvents final : public EngineEvents {
public:
    void unreasonableArea() override {
        platform::core::notify(QStringLiteral("区域坐标数据不合理..."),
                               platform::core::Icon::Warning, QStringLiteral("提示"));
    }
};

} // namespace

EngineEvents& messageBoxEvents() {
    // A function-local static, so the pointer given to setEvents stays valid for every engine it
    // is attached to.
    static MessageBoxEvents events;
    return events;
}

NumberHooks sharedNumberHooks() {
    NumberHooks h;
    h.val = [](std::string_view v) { return common::Val(fromView(v)); };
    h.fixed8 = [](double x) {
        return common::Format(x, QStringLiteral("0.00000000")).toStdString();
    };
    return h;
}

MineRingOptions mainProgramMineOptions() {
    MineRingOptions o;
    o.minPoints = 3;
    o.val = [](std::string_view v) { return common::Val(fromView(v)); };
    // lon and lat are written even when the conversion fails; the returned flag tells the caller
    // whether to use them.
    o.planeToDegree = [](double width, double x, double y, double& lon, double& lat) {
        bool ok = false;
        const common::XY_Pair r = common::planeToDegreeQuiet(width, {x, y}, &ok);
        lon = r.X;
        lat = r.Y;
        return ok;
    };
    o.degreeToDms = [](double d) { return common::Degree_To_DMS(d).toStdString(); };
    o.generalNumber = [](double d) { return common::CStr(d).toStdString(); };
    // Rounds by formatting to six decimals and reading the text back with Val.
    o.round6 = [](double d) {
        return common::Val(common::Format(d, QStringLiteral("###000.000000")));
    };
    return o;
}

void attachProgramServices(Engine& engine) {
    engine.setNumberHooks(sharedNumberHooks());
    engine.setEvents(&messageBoxEvents());
}

int Mine_To_Area_Rings(const QString& text, QStringList& rings) {
    // Built on the first call and reused by every later call.
    static const MineRingOptions options = mainProgramMineOptions();
    std::vector<std::string> out;
    const int n = Mine_To_Area_Rings(text.toStdString(), out, options);
    rings.clear();
    // rings is cleared and left empty when the result is below 1, whatever out holds.
    if (n >= 1)
        for (const auto& s : out)
            rings.push_back(QString::fromStdString(s));
    return n;
}

} // namespace overlap
