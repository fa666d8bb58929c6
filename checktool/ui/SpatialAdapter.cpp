#include "checktool/ui/SpatialAdapter.h"

#include "checktool/spatial/SpatialCheck.h"

namespace checktool {

struct SpatialAdapter::Impl {
    spatial::SpatialChecker checker;
    Impl(platform::db::ConnectionPtr plan, const QString& zoning)
        : checker(std::move(plan), zoning) {}
};

SpatialAdapter::SpatialAdapter(platform::db::ConnectionPtr plan, const QString& zoningUid)
    : d(std::make_unique<Impl>(std::move(plan), zoningUid)) {}

void SpatialAdapter::checkRecord(platform::db::Recordset& record, int tableIndex, CheckContext& ctx,
                                 ErrList& errors) {
    d->checker.setZoningCoordText(ctx.Zoning_Coord_Text);
    d->checker.setOverlapMode(ctx.Overlap_Mode);
    const auto rec = spatial::SpatialRecord::fromRecordset(record);
    if (tableIndex >= 3)
        ctx.Sel_Item_UID = rec.itemUid;
    d->checker.check(rec, spatial::CheckTable(tableIndex + 1), [&](int code) { errors.add(code); });
}

bool SpatialAdapter::overlapping(const CheckAreaRec& area, const CheckContext& ctx,
                                 std::vector<CheckAreaRec>& found) {
    d->checker.setZoningCoordText(ctx.Zoning_Coord_Text);
    d->checker.setOverlapMode(ctx.Overlap_Mode);
    std::vector<spatial::CheckAreaRec> list;
    const bool hit = d->checker.checkOverlap(area.coord, area.mining, area.key, &list);
    for (const auto& a : list)
        found.push_back({a.layerName, a.coordinate, a.name, a.mapNo, a.itemUid, a.licenceOrType,
                         a.colour, a.miningLayout});
    return hit;
}

SpatialAdapter::~SpatialAdapter() = default;

} // namespace checktool
