/*
 * Adapts SpatialChecker to the check loop. Impl owns the checker, a OncePerRecord filter that the
 * checker reports through, and an optional progress sink. Each checkRecord or overlapping call
 * first pushes the context's zoning text and overlap mode into the checker and re-arms the filter,
 * so settings always come from the context passed in. An interruption of the check comes out as
 * CheckStopped.
 */
#include "checktool/ui/SpatialAdapter.h"

#include "checktool/spatial/SpatialCheck.h"
#include "checktool/spatial/geo/Interrupt.h"

namespace checktool {

namespace {

// One refusal per record is enough to tell the user: a mining right would
// otherwise ask once for each of its pieces.
class OncePerRecord : public spatial::SpatialReporter {
public:
    spatial::SpatialReporter* target = nullptr;
    bool told = false;
    // Forwards only the first report after told is cleared; told is set even with no target, so a
    // target set later also stays quiet until the next reset.
    void unreasonableArea() override {
        if (target && !told)
            target->unreasonableArea();
        told = true;
    }
};

} // namespace

struct SpatialAdapter::Impl {
    spatial::SpatialChecker checker;
    OncePerRecord once;
    ProgressSink* progress = nullptr;
    Impl(platform::db::ConnectionPtr plan, const QString& zoning)
        : checker(std::move(plan), zoning) {
        // The checker points at once, a sibling member; Impl lives behind a unique_ptr, so that
        // address stays fixed.
        checker.setReporter(&once);
    }
};

SpatialAdapter::SpatialAdapter(platform::db::ConnectionPtr plan, const QString& zoningUid)
    : d(std::make_unique<Impl>(std::move(plan), zoningUid)) {}

void SpatialAdapter::checkRecord(platform::db::Recordset& record, int tableIndex, CheckContext& ctx,
                                 ErrList& errors) {
    d->checker.setZoningCoordText(ctx.Zoning_Coord_Text);
    d->checker.setOverlapMode(ctx.Overlap_Mode);
    // Re-armed per record, so each record can pass on one refusal.
    d->once.told = false;
    const auto rec = spatial::SpatialRecord::fromRecordset(record);
    // From table index 3 on, the record's item uid is stored in the context.
    if (tableIndex >= 3)
        ctx.Sel_Item_UID = rec.itemUid;
    ProgressSink* progress = d->progress;
    // With a sink, the stop check asks it whether the work was interrupted; without one it gets an
    // empty function.
    spatial::Work_Stop stop(
        progress ? std::function<bool()>([progress] { return progress->interrupted(); })
                 : std::function<bool()>());
    try {
        d->checker.check(
            rec, spatial::CheckTable(tableIndex + 1), [&](int code) { errors.add(code); }, &stop);
    } catch (const spatial::Interrupted&) {
        // Turns the spatial layer's interruption into the check loop's own stop exception.
        throw CheckStopped();
    }
}

void SpatialAdapter::setProgress(ProgressSink* progress) {
    d->progress = progress;
}

bool SpatialAdapter::overlapping(const overlap::Check_Area_Rec& area, const CheckContext& ctx,
                                 overlap::Check_Area_List& found) {
    d->checker.setZoningCoordText(ctx.Zoning_Coord_Text);
    d->checker.setOverlapMode(ctx.Overlap_Mode);
    d->once.told = false;
    // found is passed through for the checker to fill.
    return d->checker.checkOverlap(area.Coord_Text, area.Mine_Layout, area.Item_UID, &found);
}

void SpatialAdapter::setReporter(spatial::SpatialReporter* reporter) {
    d->once.target = reporter;
}

// Defined here, where Impl is complete, as the unique_ptr<Impl> member requires.
SpatialAdapter::~SpatialAdapter() = default;

} // namespace checktool
