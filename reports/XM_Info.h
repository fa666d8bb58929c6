// The zoning basic-information view "Zenvora基本信息": the current zoning in
// the layout of attached table 1 (page 基本情况: fields, sketch, bounds and
// area; page 区域坐标: the coordinate grid), the map of the zoning (图形浏览)
// and the export of the attached tables (输出Excel...). Modeless, one at a
// time; it reads the zoning once, when it opens.
#pragma once

#include "common/LogicHolder.h"
#include "records/frame/OpenOnce.h"
#include "reports/XM_InfoLogic.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTableView;

namespace records::frame {
class GridSketch;
}

namespace reports {

// The help page of the view.
inline constexpr int kBasicInfoHelpTopic = 5770;

class XM_Info : public common::LogicFirst<XM_InfoLogic, QWidget>,
                public records::frame::SingleWindow<XM_Info> {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(XM_Info)
public:
    // conn and zoningUid: the plan database and the zoning shown.
    XM_Info(platform::db::ConnectionPtr conn, const QString& zoningUid, QWidget* parent = nullptr);

    XM_InfoLogic& logic() { return m_logic; }
    QTabBar* Tab1() const { return m_tab; }
    QWidget* Pic2(int i) const { return m_pages[static_cast<size_t>(i)]; }
    QWidget* p1DATA(int i) const { return m_p1[static_cast<size_t>(i)]; }
    QLineEdit* ChTXT(int i) const { return m_chTxt[static_cast<size_t>(i)]; }
    QComboBox* ChCBO() const { return m_chCbo; }
    QCheckBox* CheckNote() const { return m_checkNote; }
    QTableView* Area_Flex() const { return m_flex; }
    QPushButton* Command2(int i) const { return m_cmd[static_cast<size_t>(i)]; }
    // The text box i shows.
    QString boxText(int i) const;

    // Shows page i (0 基本情况, 1 区域坐标), as the tab strip does.
    void Tab1_Click(int i);
    // 输出Excel...: the attached tables of the zoning.
    void exportTables();

private:
    QWidget* buildBasicPage();
    QWidget* buildCoordPage();
    void orderTabs();
    void showFields();

    QTabBar* m_tab = nullptr;
    QStackedWidget* m_picBack = nullptr;
    std::array<QWidget*, 2> m_pages{};
    std::array<QWidget*, XM_InfoLogic::kBoxes> m_p1{};
    std::array<QLineEdit*, 2> m_chTxt{};
    QComboBox* m_chCbo = nullptr;
    QCheckBox* m_checkNote = nullptr;
    records::frame::GridSketch* m_sketch = nullptr;
    QTableView* m_flex = nullptr;
    std::array<QPushButton*, 2> m_cmd{};
};

// The main window's factory for 附表1 区划基本情况表: the open view brought
// forward, else a new one on the current zoning.
QWidget* openBasicInfo(QWidget* parent);

} // namespace reports
