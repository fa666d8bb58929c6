/*
 * Draws a set of areas as filled outlines on a zoomable, pannable canvas inside a modal dialog
 * with a checkable layer list. diagramRings turns each area's comma-separated coordinate text into
 * rings of degree points. DiagramCanvas keeps those rings beside the areas, with a visibility flag
 * per area and the world rectangle in view. The toolbar sets the current tool, which the canvas
 * reads from its owner on each mouse press and move. Unticking a layer row hides the area at the
 * same index.
 */
#include "checktool/ui/OverlapDiagram.h"

#include "common/Coordinates.h"
#include "common/Runtime.h"
#include "platform/ui/Twips.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace checktool {

using platform::ui::px;

// Reads rings from v[1] on, until the values run out or an empty field is met; v[0] is skipped and
// not used as a limit. Each ring is a point count n, then n points of perPoint values whose last
// two are x and y, then closing values that are stepped over. Example, plain layout:
// "1,3,x1,y1,x2,y2,x3,y3,a,b,c" reads n=3 at v[1], points from v[2], v[4] and v[6], then skips
// three values to the end.
std::vector<std::vector<QPointF>> diagramRings(const QString& text, bool miningLayout) {
    std::vector<std::vector<QPointF>> rings;
    const QStringList v = text.split(QLatin1Char(','));
    const int perPoint = miningLayout ? 3 : 2;
    const int closing = miningLayout ? 4 : 3;
    int i = 1; // the first value is the ring count
    while (i < v.size() && !common::Trim(v[i]).isEmpty()) {
        const int n = int(common::Val(v[i++]));
        // A non-positive count, or too few values left for n points, ends reading; rings already
        // read are kept.
        if (n <= 0 || i + n * perPoint > v.size())
            break;
        std::vector<QPointF> ring;
        for (int p = 0; p < n; ++p, i += perPoint) {
            const double x = common::Val(v[i + perPoint - 2]);
            const double y = common::Val(v[i + perPoint - 1]);
            // A point with a zero coordinate is skipped but still uses up its values.
            if (x == 0 || y == 0)
                continue;
            // Values of 1000 or more are taken as plane coordinates and converted with the zone
            // width that y gives; points that fail to convert are dropped. Smaller values are read
            // from the original text as degree-minute-second.
            if (x >= 1000 || y >= 1000) {
                bool ok = false;
                const auto d = common::planeToDegreeQuiet(common::zoneWidthForY(y), {x, y}, &ok);
                if (ok)
                    ring.emplace_back(d.X, d.Y);
            } else {
                ring.emplace_back(common::DMS_To_Degree(v[i + perPoint - 2]),
                                  common::DMS_To_Degree(v[i + perPoint - 1]));
            }
        }
        i += closing;
        // Rings with fewer than three usable points enclose nothing and are dropped.
        if (ring.size() >= 3)
            rings.push_back(std::move(ring));
    }
    return rings;
}

// m_areas, m_rings and m_shown are parallel: index i in each is the same area, and the same index
// as its row in the layer list.
class DiagramCanvas : public QWidget {
public:
    DiagramCanvas(FrmMapCheck* owner, std::vector<CheckAreaRec> areas)
        : QWidget(owner), m_owner(owner), m_areas(std::move(areas)) {
        setObjectName(QStringLiteral("MinePic"));
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
        for (const auto& a : m_areas) {
            m_rings.push_back(diagramRings(a.coord, a.mining));
            m_shown.push_back(true);
        }
        resetExtent();
    }
    // Fits the view to every point of every area, shown or hidden. Points get a tiny size because
    // a zero-size QRectF is null and united() would ignore it. With no points the unit rectangle
    // is used. The 8% margin plus 1e-4 keeps a single point from giving a zero-size view; for
    // example, a box 10 wide gains 0.8001 on each side.
    void resetExtent() {
        QRectF box;
        for (const auto& rings : m_rings)
            for (const auto& r : rings)
                for (const QPointF& p : r)
                    box = box.isNull() ? QRectF(p, QSizeF(1e-9, 1e-9))
                                       : box.united(QRectF(p, QSizeF(1e-9, 1e-9)));
        if (box.isNull())
            box = QRectF(0, 0, 1, 1);
        const double mx = box.width() * 0.08 + 1e-4, my = box.height() * 0.08 + 1e-4;
        m_view = box.adjusted(-mx, -my, mx, my);
        update();
    }
    void setShown(int i, bool shown) {
        m_shown[i] = shown;
        update();
    }

protected:
    // Uses one scale for both axes so shapes keep their proportions, centres the view in the
    // widget and flips y so that larger y is drawn higher. Example: a 200×100 widget over a 10×10
    // view gives s=10, ox=50 and oy=0, so the view's centre maps to (100, 50).
    QPointF toScreen(const QPointF& p) const {
        const double s = scale();
        const double ox = (width() - m_view.width() * s) / 2;
        const double oy = (height() - m_view.height() * s) / 2;
        return {ox + (p.x() - m_view.left()) * s, height() - (oy + (p.y() - m_view.top()) * s)};
    }
    // Exact inverse of toScreen, using the same scale and offsets.
    QPointF toWorld(const QPointF& q) const {
        const double s = scale();
        const double ox = (width() - m_view.width() * s) / 2;
        const double oy = (height() - m_view.height() * s) / 2;
        return {m_view.left() + (q.x() - ox) / s, m_view.top() + (height() - q.y() - oy) / s};
    }
    double scale() const { return std::min(width() / m_view.width(), height() / m_view.height()); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < int(m_areas.size()); ++i) {
            if (!m_shown[i])
                continue;
            // The colour is unpacked with red in bits 16–23, green in 8–15 and blue in 0–7.
            const QColor c(int((m_areas[i].colour >> 16) & 0xFF),
                           int((m_areas[i].colour >> 8) & 0xFF), int(m_areas[i].colour & 0xFF));
            QColor fill = c;
            // A fill alpha of 50 out of 255 keeps overlapping areas visible through one another.
            fill.setAlpha(50);
            // Area 0 gets a heavier pen than the rest.
            p.setPen(QPen(c, i == 0 ? 2 : 1.5));
            p.setBrush(fill);
            for (const auto& r : m_rings[i]) {
                QPolygonF poly;
                for (const QPointF& pt : r)
                    poly << toScreen(pt);
                p.drawPolygon(poly);
            }
        }
    }
    // Zooming centres the view on the clicked world point and halves (in) or doubles (out) its
    // size. Example: a 10×8 view clicked at (3,4) with ZoomIn becomes 5×4 starting at (0.5,2).
    // Every press records m_drag, so a pan starts from it.
    void mousePressEvent(QMouseEvent* e) override {
        const QPointF w = toWorld(e->position());
        if (m_owner->tool() == FrmMapCheck::ZoomIn || m_owner->tool() == FrmMapCheck::ZoomOut) {
            const double f = m_owner->tool() == FrmMapCheck::ZoomIn ? 0.5 : 2.0;
            m_view = QRectF(w.x() - m_view.width() * f / 2, w.y() - m_view.height() * f / 2,
                            m_view.width() * f, m_view.height() * f);
            update();
        }
        m_drag = e->position();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (m_owner->tool() != FrmMapCheck::Pan || !(e->buttons() & Qt::LeftButton))
            return;
        // The world offset between the last and the current pointer position moves the view, so
        // the drawing follows the pointer.
        const QPointF d = toWorld(m_drag) - toWorld(e->position());
        m_view.translate(d);
        m_drag = e->position();
        update();
    }

private:
    FrmMapCheck* m_owner;
    std::vector<CheckAreaRec> m_areas;
    std::vector<std::vector<std::vector<QPointF>>> m_rings;
    std::vector<bool> m_shown;
    QRectF m_view;
    QPointF m_drag;
};

FrmMapCheck::FrmMapCheck(std::vector<CheckAreaRec> areas, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmMapCheck"));
    setWindowTitle(QStringLiteral("重叠区域示意图"));
    auto* bar = new QToolBar(this);
    const std::pair<const char*, Tool> tools[] = {
        {"指针", Pointer}, {"放大", ZoomIn}, {"缩小", ZoomOut}, {"漫游", Pan}};
    for (const auto& [text, t] : tools) {
        // Copied to a plain variable so the lambda captures a value rather than a structured
        // binding.
        const Tool tool = t;
        bar->addAction(QString::fromUtf8(text), this, [this, tool] { setTool(tool); });
    }
    bar->addAction(QStringLiteral("全图"), this, [this] { reset(); });
    BGlist = new QTreeWidget(this);
    BGlist->setObjectName(QStringLiteral("BGlist"));
    BGlist->setHeaderLabels({QStringLiteral("图层名称"), QStringLiteral("区域名称"),
                             QStringLiteral("项目属性"), QStringLiteral("图面号"),
                             QStringLiteral("颜色")});
    BGlist->setRootIsDecorated(false);
    // Rows are added in area order, so a row's top-level index is its area's index on the canvas.
    for (const auto& a : areas) {
        auto* item = new QTreeWidgetItem(
            BGlist, {QStringLiteral("√ ") + a.layer, a.name, a.licence, a.mapNo, QString()});
        item->setBackground(4, QColor(int((a.colour >> 16) & 0xFF), int((a.colour >> 8) & 0xFF),
                                      int(a.colour & 0xFF)));
        item->setCheckState(0, Qt::Checked);
    }
    MinePic = new DiagramCanvas(this, std::move(areas));
    MinePic->setMinimumSize(px(7900), px(5900));
    // Connected only once the rows are filled and the canvas exists, because the setup calls above
    // emit itemChanged and this handler uses MinePic. Only column 0 carries the check box.
    connect(BGlist, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int col) {
        if (col == 0)
            MinePic->setShown(BGlist->indexOfTopLevelItem(item),
                              item->checkState(0) == Qt::Checked);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(MinePic, 3);
    layout->addWidget(BGlist, 1);
    // Must come after MinePic is created, since setTool sets its cursor.
    setTool(Pointer); // every opening starts with the plain pointer
}

void FrmMapCheck::setTool(Tool t) {
    m_tool = t;
    MinePic->setCursor(t == Pan       ? Qt::OpenHandCursor
                       : t == Pointer ? Qt::ArrowCursor
                                      : Qt::CrossCursor);
}

// Returns to the full extent of all areas, hidden ones included.
void FrmMapCheck::reset() {
    MinePic->resetExtent();
}

void showOverlapDiagram(QWidget* parent, const std::vector<CheckAreaRec>& areas) {
    FrmMapCheck dlg(areas, parent);
    dlg.exec();
}

} // namespace checktool
