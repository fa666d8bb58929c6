// The rights statistics window "Zenvora数据统计": a zoning area chosen from
// all those of the plan database, and the number of its existing and planned
// exploration and mining rights. Modal, only reads.
#pragma once

#include "common/LogicHolder.h"
#include "reports/FrmTotalLogic.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace reports {

// The help page of the window.
inline constexpr int kStatisticsHelpTopic = 5760;

class FrmTotal : public common::LogicFirst<FrmTotalLogic, QDialog> {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrmTotal)
public:
    // conn: the plan database whose zonings are counted.
    explicit FrmTotal(platform::db::ConnectionPtr conn, QWidget* parent = nullptr);

    FrmTotalLogic& logic() { return m_logic; }
    QComboBox* Combo2() const { return m_combo; }
    QLineEdit* Text1(int i) const { return m_text[static_cast<size_t>(i)]; }
    QPushButton* Command1() const { return m_close; }

private:
    void showCounts();

    QComboBox* m_combo = nullptr;
    std::array<QLineEdit*, FrmTotalLogic::kRows> m_text{};
    QPushButton* m_close = nullptr;
};

} // namespace reports
