// The major-area window: page 区域坐标 with the record's fields and the
// coordinate grid, page 简图 with the area sketch.
#pragma once

#include "records/areas/AreaWindow.h"
#include "records/areas/Big_AreaLogic.h"
#include "records/frame/OpenOnce.h"

#include <array>

class QComboBox;
class QLineEdit;

namespace records::areas {

class Big_Area : public common::LogicFirst<Big_AreaLogic, AreaWindow>,
                 public frame::SingleWindow<Big_Area> {
    Q_OBJECT
public:
    explicit Big_Area(QWidget* parent = nullptr);

    Big_AreaLogic& logic() { return m_logic; }
    QLineEdit* p1DATA(int i) const;
    QComboBox* ChCBO() const { return m_chCbo; }

protected:
    void refreshFields() override;
    void closed() override;

private:
    std::array<QWidget*, Big_AreaLogic::kBoxes> m_p1{};
    QComboBox* m_chCbo = nullptr;
};

} // namespace records::areas
