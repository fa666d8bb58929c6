/*
 * Runs the map window. Toolbar actions either choose a mouse tool or run a command, and the canvas
 * passes its mouse, key and wheel events to FrmMap. FrmMap moves the shared Map_View and redraws
 * the off-screen picture m_picture, after which Draw_Selected_Feature paints the selection from
 * the global Map_Select() over it; this order matters, because a redraw wipes the selection.
 * Dialogs come through the replaceable Map_Hooks. Open_Map loads the layers and either creates the
 * single window or reloads the one s_instance points to.
 */
#include "map/FrmMap.h"

#include "common/Coordinates.h"
#include "common/ProgramWindows.h"
#include "common/RightTables.h"
#include "map/FrmMapPrinT.h"
#include "map/core/MapFeatures.h"
#include "map/core/MapRender.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

namespace map {

// A QPointer, so it turns null on its own once the window is deleted; the destructor clears it as
// well.
QPointer<FrmMap> FrmMap::s_instance;

// Hooks left empty make the matching commands report the window as missing.
Map_Dialog_Hooks& Map_Hooks() {
    static Map_Dialog_Hooks h;
    return h;
}

namespace {

// Overview size relative to the map picture.
constexpr double kEyeScale = 0.3;

// Select and any other value get the arrow cursor.
QCursor toolCursor(int tool) {
    switch (tool) {
    case FrmMap::ZoomIn:
    case FrmMap::ZoomOut:
        return Qt::CrossCursor;
    case FrmMap::Pan:
        return Qt::OpenHandCursor;
    case FrmMap::PointSeek:
        return Qt::CrossCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

// The map picture: shows the drawn image, moved while a pan drag lasts, and
// the rubber band of the zoom-in tool.
class MapCanvas : public QWidget {
public:
    explicit MapCanvas(FrmMap* owner) : QWidget(owner), m_owner(owner) {
        setObjectName(QStringLiteral("MyPic"));
        setFocusPolicy(Qt::StrongFocus);
        // Tracking lets mouseMove run with no button held, so the coordinate panels follow the
        // pointer.
        setMouseTracking(true);
        // The paint event covers the whole widget itself. This is why a moved picture first needs
        // the white fill below.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // While a pan drag lasts, the old picture is drawn at the drag offset; the strip it leaves
        // uncovered shows white.
        const QPointF o = m_owner->m_dragOffset;
        if (!o.isNull())
            p.fillRect(rect(), Qt::white);
        p.drawImage(o, m_owner->m_picture);
        if (!m_owner->m_band.isNull()) {
            p.setPen(QPen(Qt::black, 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(m_owner->m_band);
        }
    }
    void resizeEvent(QResizeEvent*) override { m_owner->canvasResized(); }
    void mousePressEvent(QMouseEvent* e) override {
        m_owner->mouseDown(e->position(), e->button());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        m_owner->mouseMove(e->position(), e->buttons());
    }
    void mouseReleaseEvent(QMouseEvent* e) override { m_owner->mouseUp(e->position()); }
    void keyPressEvent(QKeyEvent* e) override { m_owner->keyDown(e->key()); }
    void wheelEvent(QWheelEvent* e) override {
        // One wheel notch is 120 units, so 240 gives 2 steps. Deltas under 120, as touchpads send,
        // give 0 and are ignored.
        const int steps = e->angleDelta().y() / 120;
        if (steps != 0)
            m_owner->wheel(e->position(), steps);
    }

private:
    FrmMap* m_owner;
};

// The overview over the map's bottom-left corner with its view frame.
class MapOverview : public QWidget {
public:
    // As a child of the canvas it is placed in canvas coordinates. Its close button goes through
    // hideOverview, which also turns the toolbar back on.
    explicit MapOverview(FrmMap* owner, QWidget* parent) : QWidget(parent), m_owner(owner) {
        setObjectName(QStringLiteral("EyePic"));
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        m_close = new QPushButton(QStringLiteral("×"), this);
        m_close->setObjectName(QStringLiteral("Command3"));
        m_close->setFixedSize(18, 18);
        m_close->setCursor(Qt::ArrowCursor);
        QObject::connect(m_close, &QPushButton::clicked, owner, [owner] { owner->hideOverview(); });
    }

    // Fits the overview to the picture and the frame to the view.
    void place() {
        // The overview is 0.3 times the canvas and sits 2 pixels above its bottom edge. The whole
        // overview image is drawn again on every call.
        const Map_View& v = m_owner->m_view;
        const QSize pic = m_owner->m_canvas->size();
        resize(int(pic.width() * kEyeScale), int(pic.height() * kEyeScale));
        move(0, pic.height() - height() - 2);
        // With Zoom_Level 20, z is 2, so Pan_X 100 puts the frame's left edge at 0.3·100/2 = 15,
        // and the frame is half the overview's width.
        const double z = v.Zoom_Level * 0.1;
        m_frame =
            QRectF(kEyeScale * v.Pan_X / z, kEyeScale * v.Pan_Y / z, width() / z, height() / z);
        m_close->move(width() - m_close->width(), 0);
        m_image = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::white);
        QPainter p(&m_image);
        Draw_Overview(p, m_owner->m_table, width(), height());
    }
    QRectF frame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, m_image);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(QPen(Qt::red, 2));
        p.drawRect(m_frame);
    }
    void mousePressEvent(QMouseEvent* e) override {
        // A drag starts only inside the frame. m_grab keeps where the pointer held it, so the
        // frame does not jump under the pointer.
        if (e->button() == Qt::LeftButton && m_frame.contains(e->position())) {
            m_drag = true;
            m_grab = e->position() - m_frame.topLeft();
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const QPointF pos = e->position();
        setCursor(m_frame.contains(pos) || m_drag ? Qt::OpenHandCursor : Qt::ArrowCursor);
        if (m_drag && (e->buttons() & Qt::LeftButton)) {
            const QPointF tl = pos - m_grab;
            // Keeps the frame inside the overview: with an overview 300 wide and a frame 100 wide,
            // the left edge stays within 0 to 200. A frame wider than the overview is held at 0.
            m_frame.moveTo(std::clamp(tl.x(), 0.0, std::max(0.0, width() - m_frame.width())),
                           std::clamp(tl.y(), 0.0, std::max(0.0, height() - m_frame.height())));
            // Rounded to whole pixels before Pan_To_Overview reads it.
            m_frame.moveTo(std::round(m_frame.left()), std::round(m_frame.top()));
            update();
        }
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        if (!m_drag)
            return;
        m_drag = false;
        setCursor(Qt::ArrowCursor);
        // The view pans only when the button is released, followed by a full redraw and the
        // selection.
        m_owner->m_view.Pan_To_Overview(m_frame.left(), m_frame.top(), kEyeScale);
        m_owner->Draw_In_Picture(false);
        m_owner->Draw_Selected_Feature();
    }
    void keyPressEvent(QKeyEvent* e) override {
        // Escape ends the drag without panning the view.
        if (e->key() == Qt::Key_Escape) {
            m_drag = false;
            setCursor(Qt::ArrowCursor);
        }
    }

private:
    FrmMap* m_owner;
    QPushButton* m_close;
    QImage m_image;
    QRectF m_frame;
    bool m_drag = false;
    QPointF m_grab;
};

FrmMap::FrmMap(Map_Layer_Table& table, QWidget* parent)
    : QMainWindow(parent), m_table(table), m_view(table, m_index) {
    setObjectName(QStringLiteral("FrmMap"));
    setWindowTitle(QStringLiteral("Zenvora图形"));
    setAttribute(Qt::WA_DeleteOnClose);
    // 10000 × 8000 twips.
    setMinimumSize(10000 / 15, 8000 / 15);
    if (!s_instance)
        s_instance = this;
    m_index.build(m_table);
    buildToolbar();
    m_canvas = new MapCanvas(this);
    setCentralWidget(m_canvas);
    m_overview = new MapOverview(this, m_canvas);
    m_overview->hide();
    // These panels are numbered 1 to 6 for setStatus and statusText. Panel 4 gets twice the
    // stretch of the others.
    const char16_t* captions[] = {u"经度",     u"纬度",     u"图层名称",
                                  u"项目名称", u"许可证号", u"图面号"};
    for (int i = 0; i < 6; ++i) {
        auto* l = new QLabel(QString::fromUtf16(captions[i]));
        l->setObjectName(QStringLiteral("SBar%1").arg(i + 1));
        l->setMinimumWidth(i < 2 ? 110 : 150);
        statusBar()->addWidget(l, i == 3 ? 2 : 1);
        m_panels[std::size_t(i)] = l;
    }
    statusBar()->setObjectName(QStringLiteral("SBar"));
}

FrmMap::~FrmMap() {
    if (s_instance == this)
        s_instance = nullptr;
}

FrmMap* FrmMap::instance() {
    return s_instance.data();
}

void FrmMap::buildToolbar() {
    m_toolbar = addToolBar(QStringLiteral("Toolbar1"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    struct Def {
        const char* key;
        const char16_t* caption;
        bool checkable;
    };
    // Each key is both the action's object name and the command that runCommand receives.
    // Checkable entries are the four tools and PointSeek.
    const Def defs[] = {
        {"PSelect", u"点选", true},   {"ZOOMIN", u"放大", true},  {"ZOOMOUT", u"缩小", true},
        {"BROWS", u"漫游", true},     {"RESET", u"全图", false},  {"LOOK", u"鹰眼", false},
        {"PointSeek", u"查询", true}, {"Check", u"查重", false},  {"PSet", u"设置", false},
        {"Print", u"打印", false},    {"Exit", u" 退出 ", false},
    };
    for (const Def& d : defs) {
        const QString key = QString::fromLatin1(d.key);
        QAction* a = m_toolbar->addAction(QString::fromUtf16(d.caption));
        a->setObjectName(key);
        a->setCheckable(d.checkable);
        connect(a, &QAction::triggered, this, [this, key] { runCommand(key); });
        m_actions[key] = a;
    }
    m_actions["Check"]->setToolTip(QStringLiteral("对当前项目进行重叠检查"));
    // Menu entries go through runCommand like the toolbar buttons. With MenuButtonPopup, a click
    // on the button runs its own key and the arrow opens the menu.
    const auto menuOf = [&](const char* key,
                            std::initializer_list<std::pair<const char*, const char16_t*>> items) {
        auto* menu = new QMenu(this);
        for (const auto& [k, caption] : items) {
            const QString mk = QString::fromLatin1(k);
            QAction* a = menu->addAction(QString::fromUtf16(caption));
            a->setObjectName(mk);
            connect(a, &QAction::triggered, this, [this, mk] { runCommand(mk); });
            m_actions[mk] = a;
        }
        QAction* owner = m_actions[QString::fromLatin1(key)];
        owner->setMenu(menu);
        if (auto* b = qobject_cast<QToolButton*>(m_toolbar->widgetForAction(owner)))
            b->setPopupMode(QToolButton::MenuButtonPopup);
    };
    menuOf("PointSeek", {{"PSEL", u"点选查询"}, {"XSEL", u"项目查询"}});
    menuOf("PSet", {{"LayerCtr", u"图层控制"}, {"LayerSet", u"图层显示配置"}});
    m_actions["PSelect"]->setChecked(true);
}

QString FrmMap::statusText(int panel) const {
    // Panels are numbered from 1.
    return m_panels[std::size_t(panel - 1)]->text();
}

void FrmMap::setStatus(int panel, const QString& text) {
    m_panels[std::size_t(panel - 1)]->setText(text);
}

QWidget* FrmMap::canvas() const {
    return m_canvas;
}
QWidget* FrmMap::overview() const {
    return m_overview;
}
bool FrmMap::overviewShown() const {
    return m_overview->isVisible();
}

QString FrmMap::pictureFolder() {
    if (!m_pictures)
        m_pictures = std::make_unique<QTemporaryDir>(); // owner-only, gone with the window
    return m_pictures->isValid() ? m_pictures->path() : QString();
}

// ---- drawing -------------------------------------------------------------------

void FrmMap::Draw_In_Picture(bool reset) {
    // A new picture replaces any pan offset. The image is sized in device pixels, so an 800×600
    // canvas at ratio 1.5 gives 1200×900.
    m_dragOffset = {};
    m_view.setPictureSize(m_canvas->width(), m_canvas->height());
    m_view.Prepare_Draw(reset);
    const qreal dpr = m_canvas->devicePixelRatioF();
    m_picture = QImage(QSize(int(m_canvas->width() * dpr), int(m_canvas->height() * dpr)),
                       QImage::Format_ARGB32_Premultiplied);
    m_picture.setDevicePixelRatio(dpr);
    m_picture.fill(Qt::white);
    // A canvas with no area gives a null image, and then nothing is drawn.
    if (!m_picture.isNull()) {
        Render_Options o;
        o.labelFont = font();
        Draw_Layers(m_picture, m_view, o, Draw_Threads());
    }
    m_canvas->update();
    // Focus goes back to the canvas so that arrow keys reach keyDown.
    m_canvas->setFocus();
}

// Paints onto the current m_picture, so it must follow Draw_In_Picture; panels 3 to 6 stay empty
// when the UID is not found.
void FrmMap::Draw_Selected_Feature() {
    const QString uid = Map_Select().Cur_Select_UID;
    if (uid.isEmpty())
        return;
    for (int i = 3; i <= 6; ++i)
        setStatus(i, QString());
    const Feature_Ref r = m_view.Find_Feature(uid);
    if (!r.valid()) {
        m_canvas->setFocus();
        return;
    }
    const Map_Layer_Rec& l = m_table[r.layer];
    const Map_Feature_Rec& f = l.Features[std::size_t(r.feature)];
    if (!m_picture.isNull()) {
        QPainter p(&m_picture);
        Draw_Selection(p, m_view, uid);
    }
    m_canvas->update();
    setStatus(3, l.Name);
    setStatus(4, f.Note_Text[0]);
    // The planned layers leave panel 5 empty and put the second note in panel 6.
    if (r.layer == Layer_Plan_Explore || r.layer == Layer_Plan_Mining) {
        setStatus(5, QString());
        setStatus(6, f.Note_Text[1]);
    } else {
        setStatus(5, f.Note_Text[1]);
        setStatus(6, f.Note_Text[2]);
    }
}

void FrmMap::Zoom_To_Cur_Select_UID() {
    Map_Selection& sel = Map_Select();
    // Before the first layout there is no view to zoom: the layout tries.
    if (sel.Cur_Select_UID.isEmpty() || !sel.Map_Data_OK || m_view.Last_Pic_Width == 0)
        return;
    for (int i = 3; i <= 6; ++i)
        setStatus(i, QString());
    const Feature_Ref r = m_view.Find_Feature(sel.Cur_Select_UID);
    if (!r.valid())
        return;
    m_view.setPictureSize(m_canvas->width(), m_canvas->height());
    m_view.Zoom_To_Feature(m_table[r.layer].Features[std::size_t(r.feature)]);
    Draw_In_Picture(false);
    Draw_Selected_Feature();
    // Clearing the flag makes the zoom happen once per Open_Map, even though event() asks again on
    // every activation.
    sel.Map_Data_OK = false;
}

void FrmMap::Reload() {
    m_index.build(m_table);
    // A zero width is what canvasResized and Zoom_To_Cur_Select_UID treat as a view not yet laid
    // out.
    m_view.Last_Pic_Width = 0;
    Draw_In_Picture(true);
    Draw_Selected_Feature();
}

void FrmMap::canvasResized() {
    // A canvas with zero width or height, as when it is minimised, is ignored.
    if (m_canvas->width() <= 0 || m_canvas->height() <= 0)
        return;
    // The overview's size and frame come from the canvas, so a resize hides it.
    if (overviewShown())
        hideOverview();
    const bool first = m_view.Last_Pic_Width == 0;
    if (first || m_view.Resize(m_canvas->width(), m_canvas->height()))
        Draw_In_Picture(true);
    else
        Draw_In_Picture(false);
    Draw_Selected_Feature();
    // On the first layout, a zoom that Open_Map asked for before the view existed gets its next
    // try.
    if (first)
        Zoom_To_Cur_Select_UID();
}

bool FrmMap::event(QEvent* e) {
    // The base class handles the event first; activation then tries the pending zoom.
    const bool r = QMainWindow::event(e);
    if (e->type() == QEvent::WindowActivate)
        Zoom_To_Cur_Select_UID();
    return r;
}

// ---- commands ------------------------------------------------------------------

void FrmMap::setTool(int tool) {
    m_tool = tool;
    m_canvas->setCursor(toolCursor(tool));
    const char* keys[] = {"PSelect", "ZOOMIN", "ZOOMOUT", "BROWS"};
    // The order of the keys must match the tool values, since i is compared with tool. PointSeek
    // leaves all four unchecked.
    for (int i = 0; i < 4; ++i)
        m_actions[QString::fromLatin1(keys[i])]->setChecked(i == tool);
    m_actions["PointSeek"]->setChecked(tool == PointSeek);
}

void FrmMap::afterCommand() {
    // Commands that leave the tool at Select get their buttons synced, so after RESET or LOOK only
    // PSelect shows checked.
    if (m_tool == Select)
        setTool(Select);
}

void FrmMap::Set_PointSeek_Mode() {
    setTool(PointSeek);
}

void FrmMap::runCommand(const QString& key) {
    // Every command starts from the Select tool; only the tool keys change it.
    m_tool = Select;
    m_actions["PointSeek"]->setChecked(false);
    if (key == u"PSelect") {
        m_canvas->setCursor(Qt::ArrowCursor);
    } else if (key == u"ZOOMIN") {
        m_tool = ZoomIn;
        setTool(ZoomIn);
    } else if (key == u"ZOOMOUT") {
        setTool(ZoomOut);
    } else if (key == u"BROWS") {
        setTool(Pan);
    } else if (key == u"RESET") {
        setTool(Select);
        Draw_In_Picture(true);
        Draw_Selected_Feature();
    } else if (key == u"LOOK") {
        showOverview();
    } else if (key == u"Check") {
        Start_Overlap_Check();
    } else if (key == u"PointSeek" || key == u"PSEL") {
        Set_PointSeek_Mode();
    } else if (key == u"PSet" || key == u"LayerCtr") {
        m_canvas->setCursor(Qt::ArrowCursor);
        if (Map_Hooks().layerControl)
            Map_Hooks().layerControl(*this);
        else
            common::windowMissing(QStringLiteral("图层控制"));
    } else if (key == u"LayerSet") {
        m_canvas->setCursor(Qt::ArrowCursor);
        if (!Map_Hooks().layerStyle) {
            common::windowMissing(QStringLiteral("图层显示配置"));
        } else if (Map_Hooks().layerStyle(*this)) {
            Draw_In_Picture(false);
            Draw_Selected_Feature();
        }
    } else if (key == u"XSEL") {
        // The selection is cleared before the project query opens.
        Map_Select().Cur_Select_UID.clear();
        if (Map_Hooks().attributeQuery)
            Map_Hooks().attributeQuery(*this);
        else
            common::windowMissing(QStringLiteral("项目查询"));
    } else if (key == u"Print") {
        printMap();
    } else if (key == u"Exit") {
        close();
        // Returns without afterCommand because the window is closing.
        return;
    }
    afterCommand();
}

void FrmMap::Start_Overlap_Check() {
    const QString uid = Map_Select().Cur_Select_UID;
    if (uid.isEmpty()) {
        platform::ui::info(QStringLiteral("请先选择欲进行重叠检查的图元..."));
        return;
    }
    const Feature_Ref r = m_view.Find_Feature(uid);
    if (!r.valid())
        return;
    const QString name = m_table[r.layer].Name;
    if (!name.startsWith(u"已设") && !name.startsWith(u"拟设")) {
        platform::ui::info(QStringLiteral("请选已设/拟设探矿权/采矿权图层..."));
        return;
    }
    // Layers 2 to 5 map to entries 0 to 3 of the right tables, so layer 4 uses entry 2.
    const common::RightKind kind = common::rightTablesByLayer()[std::size_t(r.layer - 2)]->kind;
    if (auto* w = common::programWindows())
        w->checkOverlap(kind, uid);
    else
        common::windowMissing(QStringLiteral("查重"));
}

void FrmMap::showOverview() {
    m_overview->place();
    // The toolbar stays disabled while the overview is shown, and keyDown ignores keys during that
    // time.
    m_toolbar->setEnabled(false);
    m_overview->show();
    m_overview->raise();
}

void FrmMap::hideOverview() {
    m_toolbar->setEnabled(true);
    m_overview->hide();
}

void FrmMap::printMap() {
    const QString folder = pictureFolder();
    // Each print writes the same file name in the window's own temporary folder.
    const QString file = folder.isEmpty() ? QString() : folder + QStringLiteral("/QEL_1.png");
    if (file.isEmpty() || !m_picture.save(file, "PNG")) {
        platform::ui::msgBox(QStringLiteral("无法保存地图图像，不能打印。"),
                             platform::ui::Icon::Warning, QStringLiteral("错误"));
        return;
    }
    // Paper gets the map drawn anew at the printer's resolution.
    FrmMapPrinT preview(file, m_canvas->size(), m_table, paperMap(), this);
    preview.exec();
}

std::function<void(QPainter&)> FrmMap::paperMap() const {
    Render_Options o;
    o.labelFont = font();
    // The font is sized for the screen; a printer's far finer dots would
    // make its labels a dozen times too large on the scaled map.
    o.labelDpi = m_picture.isNull() ? logicalDpiY() : m_picture.logicalDpiY();
    // The view and the selected UID are captured by value when paperMap is called, so the preview
    // paints the map as it stood then.
    return [view = m_view, o, selected = Map_Select().Cur_Select_UID](QPainter& p) {
        Draw_Layers(p, view, o);
        Draw_Selection(p, view, selected);
    };
}

// ---- mouse and keys --------------------------------------------------------------

void FrmMap::mouseDown(QPointF pos, Qt::MouseButton) {
    switch (m_tool) {
    case Select: {
        std::int32_t mx, my;
        m_view.Screen_To_World(pos.x(), pos.y(), mx, my);
        // A click that hits nothing keeps the previous selection. Cur_Select_Layer is stored
        // 1-based, as layer + 1.
        const Feature_Ref r = m_view.Hit_Test_Feature(mx, my);
        if (r.valid()) {
            Map_Select().Cur_Select_UID = m_table[r.layer].Features[std::size_t(r.feature)].UID;
            Map_Select().Cur_Select_Layer = r.layer + 1;
        }
        // A full redraw is needed to erase the old selection before the new one is painted.
        Draw_In_Picture(false);
        Draw_Selected_Feature();
        break;
    }
    case ZoomIn:
        m_dragOn = true;
        m_dragStart = pos;
        // A band of 0.5 × 0.5 is not null, so it is already painted and used at release.
        m_band = QRectF(pos, QSizeF(0.5, 0.5));
        m_canvas->update();
        break;
    case Pan:
        m_dragOn = true;
        m_dragStart = pos;
        m_canvas->setCursor(Qt::ClosedHandCursor);
        break;
    case PointSeek: {
        // Cleared first so that a miss, or a hit below the set-explore layer, leaves no layer
        // chosen.
        Map_Select().Cur_Select_Layer = -1;
        std::int32_t mx, my;
        m_view.Screen_To_World(pos.x(), pos.y(), mx, my);
        const Feature_Ref r = m_view.Hit_Test_Feature(mx, my);
        if (!r.valid() || r.layer < Layer_Setted_Explore)
            break;
        Map_Select().Cur_Select_UID = m_table[r.layer].Features[std::size_t(r.feature)].UID;
        Map_Select().Cur_Select_Layer = r.layer + 1;
        Draw_In_Picture(false);
        Draw_Selected_Feature();
        if (Map_Hooks().pointSeek)
            Map_Hooks().pointSeek(*this, r.layer, Map_Select().Cur_Select_UID);
        else
            common::windowMissing(QStringLiteral("点选查询"));
        break;
    }
    default:
        break;
    }
}

void FrmMap::mouseMove(QPointF pos, Qt::MouseButtons) {
    std::int32_t mx, my;
    m_view.Screen_To_World(pos.x(), pos.y(), mx, my);
    // World units are 1/100000 of a degree: mx = 11650000 shows 116.5°.
    setStatus(1, common::Degree_To_DMSText(mx * 0.00001));
    setStatus(2, common::Degree_To_DMSText(my * 0.00001));
    if (!m_dragOn)
        return;
    if (m_tool == ZoomIn) {
        m_band = QRectF(m_dragStart, pos).normalized();
        m_canvas->update();
    } else if (m_tool == Pan) {
        // Clamp_Drag limits how far the picture may be dragged.
        m_dragOffset = m_view.Clamp_Drag(pos - m_dragStart);
        m_canvas->update();
    }
}

void FrmMap::mouseUp(QPointF pos) {
    if (m_tool == ZoomIn && m_dragOn) {
        m_dragOn = false;
        const QRectF band = m_band;
        m_band = {};
        m_view.Zoom_In_Band(band, pos.x(), pos.y());
        Draw_In_Picture(false);
        Draw_Selected_Feature();
    } else if (m_tool == Pan && m_dragOn) {
        m_dragOn = false;
        m_canvas->setCursor(toolCursor(Pan));
        // The shift is measured from the view's pan values before and after Pan_By, so the picture
        // moves exactly as far as the view did.
        const QPoint before(m_view.Pan_X, m_view.Pan_Y);
        m_view.Pan_By(m_dragOffset);
        const QPoint shift = before - QPoint(m_view.Pan_X, m_view.Pan_Y);
        // Shown labels or a missing picture force a full redraw instead of moving the old image.
        if (Labels_Shown(m_table) || m_picture.isNull()) {
            Draw_In_Picture(false);
        } else {
            // What was seen moves along; only the uncovered strips are drawn.
            Render_Options o;
            o.labelFont = font();
            m_picture = Pan_Picture(m_picture, shift, m_view, o);
            m_dragOffset = {};
            m_canvas->update();
        }
        Draw_Selected_Feature();
    } else if (m_tool == ZoomOut) {
        // Zoom out acts on the release point, with no drag needed.
        m_view.Zoom_Out_At(pos.x(), pos.y());
        Draw_In_Picture(false);
        Draw_Selected_Feature();
    }
}

void FrmMap::keyDown(int key) {
    if (overviewShown())
        return;
    const bool arrow =
        key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    // Arrow keys redraw only when Arrow_Key reports a change; every other key redraws.
    if (arrow ? !m_view.Arrow_Key(key) : false)
        return;
    Draw_In_Picture(false);
    Draw_Selected_Feature();
}

void FrmMap::wheel(QPointF pos, int steps) {
    // The wheel zooms about the pointer as the zoom tools' clicks do.
    for (int i = 0; i < std::abs(steps); ++i) {
        if (steps > 0)
            m_view.Zoom_In_At(pos.x(), pos.y());
        else
            m_view.Zoom_Out_At(pos.x(), pos.y());
    }
    Draw_In_Picture(false);
    Draw_Selected_Feature();
}

void FrmMap::closeEvent(QCloseEvent* e) {
    // The layer styles chosen in the map survive; a failed write keeps the
    // previous file and the window closes all the same.
    Write_Map_Ini(m_table, Map_Ini_Path());
    // Removes the temporary folder with the printed picture.
    m_pictures.reset();
    e->accept();
}

FrmMap* Open_Map(const QString& uid, bool zoom) {
    const QString error = Load_Map_Data(Map_Layers());
    // A load error is shown, but the map still opens with whatever was loaded.
    if (!error.isEmpty())
        platform::ui::msgBox(error, platform::ui::Icon::Warning, QStringLiteral("提示"));
    Set_Layer_Display_Mask(Map_Layers(), u"111111");
    Map_Select().Cur_Select_UID = uid;
    // With zoom false, Zoom_To_Cur_Select_UID returns at once and the view is left as it was.
    Map_Select().Map_Data_OK = zoom;
    FrmMap* w = FrmMap::instance();
    if (!w) {
        w = new FrmMap(Map_Layers());
        if (QScreen* s = QGuiApplication::primaryScreen())
            w->setGeometry(s->availableGeometry());
        w->showMaximized();
    } else {
        w->Reload();
        w->showNormal();
        w->show();
    }
    w->raise();
    w->activateWindow();
    // Before the first layout this does nothing; canvasResized tries the zoom again then.
    w->Zoom_To_Cur_Select_UID();
    return w;
}

} // namespace map
