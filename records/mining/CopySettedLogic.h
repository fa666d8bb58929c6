// The copy of existing mining rights of the current zoning into its planned
// rights as "已设采矿权保留", on the shared copy-dialog logic: the mining
// tables, the design scale and its unit in the list, and the mineral type
// and reserves carried over on every row.
#pragma once

#include "records/rights/CopySettedLogic.h"

namespace records::mining {

class ID_SELECT_CK_SETTEDLogic : public rights::CopySettedLogic {
public:
    static const QStringList& headers(); // the 14 column headers
    static rights::CopySettedSetup setup();

    ID_SELECT_CK_SETTEDLogic(platform::db::Connection& conn, QString faqUid);
};

} // namespace records::mining
