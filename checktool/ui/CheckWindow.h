// The check window DC_Test: toolbar, five result lists, status bar, popup of
// view options. All decisions are CheckWindowLogic's.
#pragma once

#include "checktool/ui/CheckWindowLogic.h"
#include "checktool/ui/ResultModel.h"

#include <QMainWindow>

#include <array>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QStackedWidget;
class QTableView;
class QToolBar;

namespace checktool {

class SpatialAdapter;
class AreaMessage;

class DC_Test : public QMainWindow {
    Q_OBJECT
public:
    DC_Test(CheckData& data, CheckContext ctx, QString version, QWidget* parent = nullptr);
    ~DC_Test() override;

    void Form_Load();
    void Toolbar1_ButtonClick(const QString& key);
    void POP_SUB_Click(int index);
    void MEDFLEX_DblClick(int table, int row, int column);
    void Show_Result_Tab();
    void Refresh_View();
    // SAVE without the dialog's question: writes the workbook (or the text
    // fallback) through the export sequence.
    void saveReport();
    // 执行: every check, the window answering between records and inside a
    // long one; 停止 ends the run there, the stopped record without results.
    void runChecks();
    bool running() const { return m_running; }

    CheckWindowLogic& logic() { return m_logic; }
    QTableView* MEDFLEX(int k) const { return m_views[k]; }
    QAction* toolAction(const QString& key) const;
    QLabel* panel(int i) const { return m_panels[i]; }
    QProgressBar* PBar = nullptr;
    QLabel* Label2 = nullptr;
    QMenu* pop_menu = nullptr;
    QToolBar* Toolbar1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    void updatePanels();
    void openDiagram(const overlap::Check_Area_Rec& area, bool withOverlaps);

    CheckWindowLogic m_logic;
    QString m_version;
    std::unique_ptr<SpatialAdapter> m_spatial;
    std::unique_ptr<AreaMessage> m_areaMessage;
    std::array<QTableView*, kTableCount> m_views{};
    std::array<ResultModel*, kTableCount> m_models{};
    std::array<QLabel*, 4> m_panels{};
    QStackedWidget* m_stack = nullptr;
    QList<QAction*> m_popupActions;
    QAction* m_barAction = nullptr;
    QAction* m_labelAction = nullptr;
    QAction* m_stopAction = nullptr;
    bool m_running = false;
    bool m_stop = false;
    bool m_closeAfterRun = false;
    QString m_currentRecord; // the record being checked, for messages
};

} // namespace checktool
