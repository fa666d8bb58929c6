// What the two area windows share around the record window: the coordinate
// grid widget with the edit menu on a right click, the sketch with its
// point-number switch, the hooks of the area logic, the edit-command target,
// the windows' Form_Open slot and the cascade placing.
#pragma once

#include "records/areas/AreaRecordLogic.h"
#include "records/frame/RecordWindow.h"

class QCheckBox;

namespace gridgraph::area {
class AreaFlex;
}

namespace records::frame {
class GridSketch;
}

namespace records::areas {

class AreaWindow : public records::frame::RecordWindow {
    Q_OBJECT
public:
    gridgraph::area::AreaFlex* Area_Flex() const { return m_flex; }
    QCheckBox* CheckNote() const { return m_checkNote; }

protected:
    // logic: the window's own logic, held before this base;
    // editTarget: the window's number in the edit-command registry.
    AreaWindow(AreaRecordLogic& logic, int editTarget, QWidget* parent);
    ~AreaWindow() override;

    // The grid widget on page.
    gridgraph::area::AreaFlex* makeFlex(QWidget* page);
    // The sketch and its "显示拐点号" switch on page.
    void makeSketch(QWidget* page);
    // Once the pages stand: the logic's refresh, sketch, help and find hooks,
    // the help key and the edit target; the window counts as open and is
    // placed below the ones already open.
    void bindArea();
    // The shared end of refreshFields.
    void refreshArea();

    bool commitPendingEdits() override;
    void closed() override;

    gridgraph::area::AreaFlex* m_flex = nullptr;
    frame::GridSketch* m_sketch = nullptr;
    QCheckBox* m_checkNote = nullptr;

private:
    void showEditMenu(const QPoint& pos);

    AreaRecordLogic& m_area;
    int m_editTarget;
};

} // namespace records::areas
