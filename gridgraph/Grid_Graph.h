// The coordinate grid control of the mining-right windows: the grid face
// (coordinate grid with its two cell editors and popup menu) and the drawing
// face (rings, zoom, scroll, turn, tilt, legend). All logic lives in
// GridGraphModel; this widget shows it and forwards keys and clicks.
#pragma once

#include "common/LogicHolder.h"
#include "gridgraph/GridGraphModel.h"

#include <QImage>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStackedWidget;
class QTableView;
class QTableWidget;

namespace gridgraph {

class CellTableModel;
class FlexView;
class MinePicture;

class Grid_Graph : public common::LogicFirst<GridGraphModel, QWidget> {
    Q_OBJECT
    // The published properties, also reachable by name.
    Q_PROPERTY(QString ZB_String READ ZB_String WRITE setZB_String)
    Q_PROPERTY(QString Area_Size READ Area_Size WRITE setArea_Size)
    Q_PROPERTY(int ZB_Type READ ZB_Type WRITE setZB_Type)
    Q_PROPERTY(bool CheckZB READ CheckZB WRITE setCheckZB)
public:
    explicit Grid_Graph(QWidget* parent = nullptr);
    ~Grid_Graph() override;

    // ---- published members (the mining-right windows call these by name) ----
    QString Get_XY_Area(QString& text) { return m_logic.Get_XY_Area(text); }
    double Get_Divi_Degree(QString& text) { return m_logic.Get_Divi_Degree(text); }
    void rotate2d(double& x, double& y, double& angle, double& cx, double& cy) {
        m_logic.rotate2d(x, y, angle, cx, cy);
    }
    void Tran_Real_To_Screen_XY(int& x, int& y) { m_logic.Tran_Real_To_Screen_XY(x, y); }
    Q_INVOKABLE void Area_Flex_DblClick();
    QString ztrim(const QString& text) const { return m_logic.ztrim(text); }
    Q_INVOKABLE void init_grid_graph();
    void Graph_Draw(int& mode);
    Q_INVOKABLE void Area_Calc();
    Q_INVOKABLE void Coor_Select();
    void Flex_Enabled(bool& flag);
    void Check_ZB(int& mode) { m_logic.Check_ZB(mode); }
    QString ZB_String() { return m_logic.ZB_String(); }
    void setZB_String(const QString& v) { m_logic.setZB_String(v); }
    QString Area_Size() const { return m_logic.Area_Size(); }
    void setArea_Size(const QString&) {}
    int ZB_Type() const { return m_logic.ZB_Type(); }
    void setZB_Type(int t) { m_logic.setZB_Type(t); }
    bool CheckZB() const { return m_logic.CheckZB(); }
    void setCheckZB(bool) {}
    Q_INVOKABLE void COORCOM();

    GridGraphModel& model() { return m_logic; }
    QTableView* grid() const;
    QWidget* drawingSurface() const;
    QLineEdit* textEditor() const { return m_txtEdit; }
    QLineEdit* maskEditor() const { return m_maskEdit; }
    bool drawingFaceShown() const;
    // The last picture of the drawing surface (what MinePic shows).
    QImage picture() const { return m_picture; }

public slots:
    // The main window's Edit menu.
    void editAppend();
    void editInsert();
    void editDelete();
    void editCut();
    void editCopy();
    void editPaste();

signals:
    // Raised synchronously; a handler may change the value passed by reference.
    void ZBChanged();
    void EnableStatus(bool& enable);
    void SetZBType(int& type);
    void FrameZB();
    // The coordinate text given could not be read; it is kept as it was.
    void ZBUnreadable();

private:
    friend class FlexView;
    friend class MinePicture;

    void buildGridFace();
    void buildDrawingFace();
    void refresh(); // model -> widgets
    void syncEditor();
    void syncLegend();
    void syncViewControls();
    void redrawPicture();
    void pushSelection(); // grid view -> model
    void applyZoom(int percent);
    void legendMouseDown(int button, const QPoint& pos);
    void popupMenu(const QPoint& globalPos);
    bool editorKey(QLineEdit* editor, int keyCode, int shift, const QString& text);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The events and ports set on the model; cut before the children go.
    common::HookSet m_hooks;
    bool m_syncing = false;

    QStackedWidget* m_faces = nullptr;
    QGroupBox* m_txtFrame = nullptr;
    CellTableModel* m_flexModel = nullptr;
    FlexView* m_flex = nullptr;
    QLineEdit* m_txtEdit = nullptr;
    QLineEdit* m_maskEdit = nullptr;
    QMenu* m_popup = nullptr;

    QWidget* m_picFrame = nullptr;
    QWidget* m_backPic = nullptr;
    MinePicture* m_minePic = nullptr;
    QScrollBar* m_mhs = nullptr;
    QScrollBar* m_mvs = nullptr;
    QComboBox* m_scale = nullptr;
    QRadioButton* m_optHorizontal = nullptr;
    QRadioButton* m_optVertical = nullptr;
    QGroupBox* m_zframe1 = nullptr;
    QGroupBox* m_zframe4 = nullptr;
    QCheckBox* m_chk1[3] = {};
    QCheckBox* m_chk2 = nullptr;
    QScrollBar* m_hszoom = nullptr;
    QScrollBar* m_vszoom = nullptr;
    QTableWidget* m_legend = nullptr;
    QPushButton* m_coorcom = nullptr;
    QImage m_picture;
};

} // namespace gridgraph
