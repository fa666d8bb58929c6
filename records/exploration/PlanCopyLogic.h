// The copy of existing exploration rights of the current zoning into its
// planned exploration rights as "已设探矿权保留", on the shared copy-dialog
// logic: the phase in the list, and on the planned right the phase as its
// exploration degree, the map number, name, area and boundary; the mineral
// code on every row.
#pragma once

#include "records/rights/CopySettedLogic.h"

namespace records::exploration {

class ID_SELECT_TK_SETTEDLogic : public rights::CopySettedLogic {
public:
    static const QStringList& headers(); // the 13 column headers
    static rights::CopySettedSetup setup();

    ID_SELECT_TK_SETTEDLogic(platform::db::Connection& conn, QString faqUid);
};

} // namespace records::exploration
