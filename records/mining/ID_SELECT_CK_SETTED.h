// The dialog "已设采矿权项目选择": the shared copy dialog with the mining
// rights' columns.
#pragma once

#include "records/mining/CopySettedLogic.h"
#include "records/rights/CopySettedDialog.h"

namespace records::mining {

class ID_SELECT_CK_SETTED : public rights::CopySettedDialog {
    Q_OBJECT
public:
    ID_SELECT_CK_SETTED(platform::db::Connection& conn, const QString& faqUid,
                        QWidget* parent = nullptr);

    ID_SELECT_CK_SETTEDLogic& logic() {
        return static_cast<ID_SELECT_CK_SETTEDLogic&>(copyLogic());
    }
};

} // namespace records::mining
