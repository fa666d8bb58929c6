// The spatial and overlap checks of the check tool behind the field checks'
// interface; the check window's overlap diagram asks it for the rights that
// overlap a right. The engine's refusal of an area reaches the reporter at
// most once per checked record (or per diagram opening).
#pragma once

#include "checktool/rules/CheckContext.h"
#include "checktool/spatial/SpatialCheck.h"
#include "checktool/ui/CheckWindowLogic.h"

#include <memory>
#include <vector>

namespace checktool {

class SpatialAdapter : public SpatialChecker {
public:
    SpatialAdapter(platform::db::ConnectionPtr plan, const QString& zoningUid);
    ~SpatialAdapter() override;
    void checkRecord(platform::db::Recordset& record, int tableIndex, CheckContext& ctx,
                     ErrList& errors) override;
    void setProgress(ProgressSink* progress) override;
    // The rights that overlap the area (the right itself left out).
    bool overlapping(const overlap::Check_Area_Rec& area, const CheckContext& ctx,
                     overlap::Check_Area_List& found);
    // Not owned; may be null.
    void setReporter(spatial::SpatialReporter* reporter);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace checktool
