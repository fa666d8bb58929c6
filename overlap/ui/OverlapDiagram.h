// The overlap diagram FrmMapCheck: a right and the areas that it overlaps as
// outlines, with the layer list, zoom, pan and read-out tools, scroll bars
// over the enlarged picture and printing. Decisions are MapCheckLogic's;
// what the programs' diagrams do differently comes in a DiagramOptions.
#pragma once

#include "overlap/ui/MapCheckLogic.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QPrinter;
class QPushButton;
class QScrollBar;
class QTableWidget;
class QToolBar;

namespace overlap {

// The window's help page (the check tool shows the same window).
inline constexpr int kOverlapDiagramHelpTopic = 5820;

class FrmMapCheck : public QDialog {
    Q_OBJECT
public:
    // printerCount: Printer_Count of the program.
    FrmMapCheck(Check_Area_List areas, int printerCount,
                DiagramOptions options = mainProgramDiagramOptions(), QWidget* parent = nullptr);
    ~FrmMapCheck() override;

    using Tool = MapCheckLogic::Tool;
    static constexpr Tool Pointer = MapCheckLogic::Pointer;
    static constexpr Tool ZoomIn = MapCheckLogic::ZoomIn;
    static constexpr Tool ZoomOut = MapCheckLogic::ZoomOut;
    static constexpr Tool Pan = MapCheckLogic::Pan;

    void Toolbar1_ButtonClick(const QString& key);
    Tool tool() const { return Tool(m_logic.Cur_Tool); }
    // A click of the current tool at a point of the picture (pixels).
    void MinePic_Click(const QPoint& at);
    // The picture and the scroll bars moved to the logic's geometry.
    void refreshPicture();
    void BGlist_Click(int row, int column);
    void Command1_Click(int index);
    // The print command on a given printer (the "打 印" button uses the
    // tool's printer).
    bool printOn(QPrinter& printer);

    MapCheckLogic& logic() { return m_logic; }
    QToolBar* Toolbar1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QWidget* Picture1 = nullptr;
    QWidget* MinePic = nullptr; // the drawing surface
    QScrollBar* HScroll1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QTableWidget* BGlist = nullptr;
    std::array<QPushButton*, 2> Command1{};

protected:
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Load_Area_List();
    void Place_Picture();
    void syncScrollBars();
    void updateCursor();

    MapCheckLogic m_logic;
    int m_printerCount;
};

// The diagram, modal, on the areas of an overlap check (the tested right first).
void showOverlapDiagram(QWidget* parent, const Check_Area_List& areas, int printerCount,
                        const DiagramOptions& options = mainProgramDiagramOptions());

} // namespace overlap
