// The coordinate grid control without widgets: the grid rows, ring trailers,
// current cell and selection, cell editors, block commands, checks, rings,
// area, legend and view state. The widget Grid_Graph mirrors this state and
// forwards the user's keys and clicks here; tests drive it directly.
#pragma once

#include "gridgraph/BlockCommands.h"
#include "gridgraph/CellTable.h"
#include "gridgraph/MineCoordText.h"
#include "gridgraph/Rings.h"

#include <QString>

#include <functional>
#include <memory>

namespace gridgraph {

// The control's four events. They run synchronously; EnableStatus and
// SetZBType hand their value by reference and the handler may change it.
struct GridGraphEvents {
    std::function<void()> ZBChanged;
    std::function<void(bool& enable)> EnableStatus;
    std::function<void(int& type)> SetZBType;
    std::function<void()> FrameZB;
    // The coordinate text given to the control could not be read: the grid
    // stays empty and ZB_String hands that text back unchanged until the
    // grid is edited.
    std::function<void()> ZBUnreadable;
};

enum class EditorKind { Text, Mask };

// The cell editor laid over the current cell (TxtEdit or MaskEdit).
struct CellEditor {
    bool visible = false;
    EditorKind kind = EditorKind::Text;
    QString mask;   // "999°99′99″" or "99°99′99″" for the masked editor
    QString text;   // what the editor shows
    QString loaded; // the text loaded when it opened (unchanged means untouched)
    int caret = 0;
    int row = 0, col = 0;
};

// Options of the drawing face.
struct ViewOptions {
    bool horizontal = true;   // ZOption2(0) "水平投影图", else "垂直投影图"
    bool drawMarks = true;    // ZCHK1(0) "绘制矿体标识"
    bool drawPointNos = true; // ZCHK1(1) "绘制拐点号"
    bool showLegend = true;   // ZCHK1(2) "标注区域标高值"
    bool transparent = true;  // ZCHK2 "透明显示"
};

// What the window around the model does for it (focus, clipboard, pointer,
// repaint). Every member may be left empty.
struct GridGraphPorts {
    std::function<void()> focusGrid;
    std::function<void()> focusEditor;
    std::function<void(bool)> busy;
    std::function<void(bool)> gridRedraw;
    std::function<QString()> clipboardText;
    std::function<void(const QString&)> setClipboardText;
    std::function<void()> drawRings;    // repaint the drawing surface
    std::function<void()> stateChanged; // grid rows / editor / face changed
};

// A scroll bar that moves the drawing surface inside its window (MVS, MHS),
// in twips.
struct ZoomBar {
    int maximum = 1, value = 1, largeChange = 1, smallChange = 1;
};
// The bar after the zoom made the surface picTwips long in a window of
// backTwips: reset at full size, else the same relative position.
ZoomBar zoomBar(const ZoomBar& before, int backTwips, int picTwips);

inline const QString kLonMask = QStringLiteral("999°99′99″");
inline const QString kLatMask = QStringLiteral("99°99′99″");
inline const QString kLonEmpty = QStringLiteral("   °  ′  ″");
inline const QString kLatEmpty = QStringLiteral("  °  ′  ″");

class GridGraphModel {
public:
    GridGraphModel();

    GridGraphEvents events;
    GridGraphPorts ports;

    // ---- published members of the control ----
    QString Get_XY_Area(QString& text) const { return gridgraph::Get_XY_Area(text); }
    double Get_Divi_Degree(QString& text) const { return gridgraph::Get_Divi_Degree(text); }
    void rotate2d(double& x, double& y, double& angle, double& cx, double& cy) const {
        gridgraph::rotate2d(x, y, angle, cx, cy);
    }
    void Tran_Real_To_Screen_XY(int& x, int& y) const {
        gridgraph::Tran_Real_To_Screen_XY(transform, x, y);
    }
    void Area_Flex_DblClick();
    QString ztrim(const QString& text) const;
    void init_grid_graph() { Init_Grid(); }
    void Graph_Draw(int& mode);
    void Area_Calc();
    void Coor_Select();
    void Flex_Enabled(bool& flag);
    void Check_ZB(int& mode);
    QString ZB_String();                 // read
    void setZB_String(const QString& v); // set
    // True while the grid shows nothing of a coordinate text it could not read.
    bool storedTextUnread() const { return m_unread; }
    QString Area_Size() const { return Area_Text; }
    int ZB_Type() const { return Coord_Type; }
    void setZB_Type(int t) { Coord_Type = t; }
    bool CheckZB() const { return Check_Result; }
    void COORCOM();

    // ---- grid events forwarded by the widget ----
    void Area_Flex_KeyDown(int keyCode, int shift);
    void Area_Flex_KeyPress(int key);
    void Qel_P1_Click(int index);
    bool popupItemEnabled(int index) const { return m_blocks->popupEnabled(index); }
    void gridFocusIn() { EDIT_FLEX_GRID(); }
    void gridLeaveCell() { EDIT_FLEX_GRID(); }
    void gridScrolled();
    // Selection as the grid view reports it.
    void setSelection(int row, int col, int rowSel, int colSel);
    void setCurrentCell(int row, int col) { Area_Flex.setCurrent(row, col); }

    // ---- cell editors ----
    void editorTextChanged(const QString& text, int caret);
    void Editor_KeyDown(int keyCode, int shift);
    // Returns true when the key was consumed (Enter, Esc, "." in the mask).
    bool MaskEdit_KeyPress(int key);
    const CellEditor& editor() const { return m_editor; }
    bool editorOpen() const { return m_editor.visible; }
    QString DMS_Mask_Text(const QString& value, const QString& mask) const;

    // ---- drawing face ----
    void SCALECOM_Click(int zoomPercent);
    void HSzoom_Change(int value);
    void VSzoom_Change(int value);
    void setOption(const ViewOptions& o);
    // Legend clicks: button 1 left, 2 right; row / column of BGlist (row 0 caption).
    void BGlist_MouseDown(int button, int row, int col, int rowSel);
    void setRingColor(int legendRow, QRgb color);

    // ---- state (names as the control keeps them) ----
    CellTable Area_Flex;
    QString ZB_Buffer;
    int Row_Count = 0;
    int Coord_Type = 0;
    int Turn_Angle = 0;
    int Tilt_Angle = 5;
    int Zoom_Percent = 100;
    bool Grid_Changed = false;
    bool View_Reset = true;
    bool Edit_Accept = false;
    bool Check_Result = false;
    QString Area_Text;
    RingSet rings;                 // Mine_Rings, Ring_Count
    std::vector<LegendRow> BGlist; // data rows of the legend
    ViewTransform transform;       // written by the vertical projection
    ViewOptions options;
    bool drawingFace = false; // PicFrame showing, else TxtFrame
    bool gridEnabled = true;
    int checkRingCount = 0; // ring-end rows passed by the last check

    // ---- internal procedures, public for tests ----
    QString Build_ZB_String() { return gridgraph::Build_ZB_String(Area_Flex); }
    void Load_Grid_Rows();
    void Init_Grid();
    bool Check_ZB_Rows(int mode);
    // Before a save: the value rule of every cell, then the coordinate
    // range of every point as 图形 checks it. Shows the first fault, naming
    // its row, and gives false.
    bool checkForSave();
    void Build_Rings();
    void Fill_Legend() { BGlist = gridgraph::Fill_Legend(rings); }
    void Raise_EnableStatus();
    void SET_EDIT_CONTROL();
    void Start_Cell_Edit(int key);
    void EDIT_FLEX_GRID();
    bool isDmsCell(int row, int col) const;

private:
    QString m_givenText; // the text last given through setZB_String
    bool m_unread = false;
    void raiseZBChanged();
    void notify();
    void call(const std::function<void()>& f) const {
        if (f)
            f();
    }
    bool openEditorAllowed(int row, int col) const;
    void moveOn();

    CellEditor m_editor;
    std::unique_ptr<BlockCommands> m_blocks;
};

} // namespace gridgraph
