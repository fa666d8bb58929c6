// 点选查询结果: the attribute sheet of the right hit with the point-inquiry
// tool, read fresh from the plan database. A double click on a value puts
// it on the clipboard. The map window makes a new one for every hit.
#pragma once

#include "map/PointInquiryLogic.h"

#include <QWidget>

class QLabel;
class QTableWidget;

namespace map {

class frmPointseek : public QWidget {
    Q_OBJECT
public:
    // `layer`: the 1-based layer number of the hit (3 to 6); `itemUid` its key.
    frmPointseek(platform::db::Connection& conn, int layer, const QString& itemUid,
                 QWidget* parent = nullptr);

    // The double click: copies the current value cell.
    void MedFlex_DblClick();

    const SeekSheet& sheet() const { return m_sheet; }
    QLabel* Label1;
    QTableWidget* MedFlex;

private:
    void Init_Seek_Grid();

    SeekSheet m_sheet;
};

} // namespace map
