// The map window: the current zoning's six layers drawn by the view, the
// select, zoom, pan and point-seek tools, the overview, the hand-over of the
// selected right to the overlap check, and printing. One window at a time.
#pragma once

#include "map/core/MapLayers.h"
#include "map/core/MapView.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QTemporaryDir;
class QToolBar;
class QToolButton;
class QPushButton;

namespace map {

class FrmMap;
class MapCanvas;
class MapOverview;

// The map's own dialogs, opened through these hooks (the layer grid, the
// style dialog, point inquiry and attribute query); a hook not set says
// that its window is not built yet.
struct Map_Dialog_Hooks {
    // 图层控制: the layer control grid, modeless beside the map.
    std::function<void(FrmMap&)> layerControl;
    // 图层显示配置: the style dialog, modal; true when it was confirmed.
    std::function<bool(FrmMap&)> layerStyle;
    // 点选查询: the inquiry of the right just hit (layer index, key), modeless.
    std::function<void(FrmMap&, int layer, const QString& uid)> pointSeek;
    // 项目查询: the attribute query, modal.
    std::function<void(FrmMap&)> attributeQuery;
};
Map_Dialog_Hooks& Map_Hooks();

class FrmMap : public QMainWindow {
    Q_OBJECT
public:
    enum Tool { Select = 0, ZoomIn = 1, ZoomOut = 2, Pan = 3, PointSeek = 4 };

    explicit FrmMap(Map_Layer_Table& table = Map_Layers(), QWidget* parent = nullptr);
    ~FrmMap() override;

    // The open map window, if any.
    static FrmMap* instance();

    Map_Layer_Table& layers() { return m_table; }
    Map_View& view() { return m_view; }
    const QImage& picture() const { return m_picture; }
    int toolMode() const { return m_tool; }
    QString statusText(int panel) const; // panels 1 to 6

    // Redraws the whole map; `reset` first goes back to the full extent.
    void Draw_In_Picture(bool reset);
    // Highlights the selected feature and shows its data in the status bar.
    void Draw_Selected_Feature();
    // Zooms onto Cur_Select_UID when Map_Data_OK asks for it.
    void Zoom_To_Cur_Select_UID();
    // After the features changed (a new load): index and full extent anew.
    void Reload();

    // The toolbar's commands by key (PSelect, ZOOMIN, ZOOMOUT, BROWS, RESET,
    // LOOK, PointSeek, Check, PSet, Print, Exit) and button menus (LayerCtr,
    // LayerSet, PSEL, XSEL).
    void runCommand(const QString& key);
    bool overviewShown() const;
    QWidget* canvas() const;
    QWidget* overview() const;
    // The folder of this window's pictures for printing, private to it.
    QString pictureFolder();
    // The map as paper gets it: the view as it is now, drawn anew in the
    // picture's coordinates on any device, labels as large beside the map
    // as on the screen.
    std::function<void(QPainter&)> paperMap() const;

    // Mouse steps as the canvas sends them (picture coordinates).
    void mouseDown(QPointF pos, Qt::MouseButton button);
    void mouseMove(QPointF pos, Qt::MouseButtons buttons);
    void mouseUp(QPointF pos);
    void keyDown(int key);
    void wheel(QPointF pos, int steps);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

private:
    friend class MapCanvas;
    friend class MapOverview;
    void buildToolbar();
    void setTool(int tool);
    void afterCommand();
    void Set_PointSeek_Mode();
    void Start_Overlap_Check();
    void showOverview();
    void hideOverview();
    void printMap();
    void canvasResized();
    void setStatus(int panel, const QString& text);

    Map_Layer_Table& m_table;
    Map_Index m_index;
    Map_View m_view;
    QImage m_picture;
    int m_tool = Select;
    bool m_dragOn = false;
    QPointF m_dragStart;
    QPointF m_dragOffset; // picture moved by a pan drag
    QRectF m_band;        // rubber band while zooming in
    MapCanvas* m_canvas = nullptr;
    MapOverview* m_overview = nullptr;
    QToolBar* m_toolbar = nullptr;
    std::array<QLabel*, 6> m_panels{};
    std::map<QString, QAction*> m_actions;
    std::unique_ptr<QTemporaryDir> m_pictures;
    static QPointer<FrmMap> s_instance;
};

// Opens the map as every window that shows it does: loads the current
// zoning, shows all six layers, selects `uid` (zooming onto it when `zoom`)
// and shows the window, or brings the open one to the front.
FrmMap* Open_Map(const QString& uid, bool zoom);

} // namespace map
