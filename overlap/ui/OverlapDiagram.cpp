/*
 * Builds the overlap diagram dialog (FrmMapCheck): a tool bar and a read-out check box on top, a
 * fixed frame holding the drawn picture with two scroll bars, and beside it a table of the areas
 * with print and exit buttons. Zoom level, picture geometry, scroll state and the drawing itself
 * all live in the MapCheckLogic member. The widgets pass clicks, mouse moves and bar changes to
 * it, then re-place the picture (Place_Picture) and copy its ranges back into the bars
 * (syncScrollBars). DiagramCanvas paints through the logic and turns mouse input into zoom clicks,
 * panning or a coordinate tool tip. PrinterTarget fits a QPrinter to the DiagramPrinter interface
 * that the logic's print command drives, and the tool in use is kept across openings in a
 * file-level variable written on close.
 */
#include "overlap/ui/OverlapDiagram.h"

#include "common/ui/PrinterPaper.h"
#include "platform/ui/Help.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Windows.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace overlap {

using platform::ui::kTwipsPerPixel;
using platform::ui::px;

namespace {

// The tool of the last opening, for a diagram that takes it up again.
int g_lastTool = MapCheckLogic::Pointer;

// Unpacks 0xRRGGBB, e.g. 0xFF8000 gives red 255, green 128, blue 0; packed below is the reverse
// and drops alpha.
QColor rgb(std::uint32_t c) {
    return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF));
}

std::uint32_t packed(const QColor& c) {
    return (std::uint32_t(c.red()) << 16) | (std::uint32_t(c.green()) << 8) |
           std::uint32_t(c.blue());
}

// The print command's printer: the tool's own (default printer, or a PDF
// file the user names when no printer is installed) or one handed in.
class PrinterTarget : public DiagramPrinter {
public:
    // shared marks the program-wide current printer, whose paper goes through the common paper
    // helpers; for any other printer the layout saved here is what restorePaper puts back.
    PrinterTarget(QPrinter& printer, bool shared, QWidget* parent, QString proposed)
        : m_printer(printer), m_shared(shared), m_parent(parent), m_proposed(std::move(proposed)),
          m_layout(printer.pageLayout()) {}

    bool setA4Portrait(QString& failText) override {
        if (m_shared) {
            // The helper reports through failed and fills failText itself; any non-zero failed
            // counts as a refusal.
            qint16 size = 9, orientation = 1, failed = 0;
            common::Set_PrinterPaper(size, orientation, failed, failText);
            return failed == 0;
        }
        // Both the size and the orientation have to be accepted for success.
        const bool ok = m_printer.setPageSize(QPageSize(QPageSize::A4)) &&
                        m_printer.setPageOrientation(QPageLayout::Portrait);
        if (!ok)
            failText = common::paperFailureText(9, 1);
        return ok;
    }
    QSizeF pageSizeMm() override {
        return m_printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    }
    // Returning nullptr when the PDF name dialog is cancelled is how the print command learns the
    // user cancelled; m_chosenFile records that the name came from this dialog.
    QPagedPaintDevice* device() override {
        if (m_printer.outputFormat() == QPrinter::PdfFormat &&
            m_printer.outputFileName().isEmpty()) {
            const QString file =
                QFileDialog::getSaveFileName(m_parent, QStringLiteral("打印到PDF文件"), m_proposed,
                                             QStringLiteral("PDF文件 (*.pdf)"));
            if (file.isEmpty())
                return nullptr;
            m_printer.setOutputFileName(file);
            m_chosenFile = true;
        }
        m_pdf = m_printer.outputFormat() == QPrinter::PdfFormat ? m_printer.outputFileName()
                                                                : QString();
        // Because the old file is removed first, finish can judge success by a non-empty file at
        // that path.
        if (!m_pdf.isEmpty())
            QFile::remove(m_pdf); // what is there afterwards is this job's
        return &m_printer;
    }
    // Fails on a printer error state and, for PDF output, on a missing or empty file.
    bool finish() override {
        if (m_printer.printerState() == QPrinter::Error)
            return false;
        return m_pdf.isEmpty() || QFileInfo(m_pdf).size() > 0;
    }
    // The name is cleared only if it was chosen here; a name set elsewhere stays. A non-shared
    // printer gets back the layout saved at construction, undoing the A4 portrait request.
    void restorePaper() override {
        if (m_chosenFile)
            m_printer.setOutputFileName(QString()); // ask again next time
        if (m_shared)
            common::Restore_PrinterPaper();
        else
            m_printer.setPageLayout(m_layout);
    }

private:
    QPrinter& m_printer;
    bool m_shared;
    QWidget* m_parent;
    QString m_proposed;
    QPageLayout m_layout;
    QString m_pdf;
    bool m_chosenFile = false;
};

} // namespace

// The picture widget inside Picture1. Place_Picture sets its geometry, so its width and height are
// the zoomed picture size that painting and the read-out fit to.
class DiagramCanvas : public QWidget {
public:
    DiagramCanvas(FrmMapCheck* owner, QWidget* parent) : QWidget(parent), m_owner(owner) {
        setObjectName(QStringLiteral("MinePic"));
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The fit is recomputed from the widget's current size on each paint, so zooming, which
        // enlarges the widget, enlarges the drawing.
        m_owner->logic().drawAreas(p, width(), height());
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton)
            return;
        // With the pan tool a press only records the start. Global positions are used because the
        // widget itself moves while panning, which would shift local coordinates under the mouse.
        if (m_owner->tool() == FrmMapCheck::Pan) {
            m_panFrom = e->globalPosition();
            m_panning = true;
            return;
        }
        m_owner->MinePic_Click(e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (m_panning) {
            // Each move pans by the step since the last event, converted from pixels to twips, and
            // the next step is measured from here.
            const QPointF d = e->globalPosition() - m_panFrom;
            m_panFrom = e->globalPosition();
            m_owner->logic().panBy(d.x() * kTwipsPerPixel, d.y() * kTwipsPerPixel);
            m_owner->refreshPicture();
            return;
        }
        // The read-out shows only with the check box on and points loaded; it uses the same fit as
        // the painting, so the coordinates match what is drawn under the mouse.
        if (m_owner->Check1->isChecked()) {
            const MapCheckLogic& l = m_owner->logic();
            setToolTip(l.hasPoints() ? l.readOut(l.fitFor(width(), height()), e->position().x(),
                                                 e->position().y())
                                     : QString());
        } else {
            setToolTip(QString());
        }
    }
    // Releasing any button ends panning.
    void mouseReleaseEvent(QMouseEvent*) override { m_panning = false; }
    void leaveEvent(QEvent*) override { setToolTip(QString()); }

private:
    FrmMapCheck* m_owner;
    QPointF m_panFrom;
    bool m_panning = false;
};

FrmMapCheck::FrmMapCheck(Check_Area_List areas, int printerCount, DiagramOptions options,
                         QWidget* parent)
    : QDialog(parent), m_logic(std::move(areas), std::move(options)), m_printerCount(printerCount) {
    setObjectName(QStringLiteral("FrmMapCheck"));
    setWindowTitle(QStringLiteral("简图"));

    auto* picture2 = new QWidget(this);
    picture2->setObjectName(QStringLiteral("Picture2"));
    Toolbar1 = new QToolBar(picture2);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const std::pair<const char*, const char*> tools[] = {{"ZOOMIN", "放大"},
                                                         {"ZOOMOUT", "缩小"},
                                                         {"BROWS", "漫游"},
                                                         {"POINT", "指针"},
                                                         {"RESET", "全图"}};
    for (const auto& [key, caption] : tools) {
        QAction* a = Toolbar1->addAction(QString::fromUtf8(caption));
        const QString k = QString::fromLatin1(key);
        a->setObjectName(k);
        // Only the three mode tools can be checked; 指针 and 全图 act as plain buttons, and
        // updateCursor keeps the checked state matching Cur_Tool.
        a->setCheckable(k == QLatin1String("ZOOMIN") || k == QLatin1String("ZOOMOUT") ||
                        k == QLatin1String("BROWS"));
        connect(a, &QAction::triggered, this, [this, k] { Toolbar1_ButtonClick(k); });
    }
    Check1 = new QCheckBox(QStringLiteral("显示坐标"), picture2);
    Check1->setObjectName(QStringLiteral("Check1"));
    connect(Check1, &QCheckBox::toggled, this, [this] { updateCursor(); });
    auto* top = new QHBoxLayout(picture2);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(Toolbar1);
    top->addWidget(Check1);
    top->addStretch(1);

    // The frame shows the level-10 picture whole; larger levels scroll.
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // This is the level-10 picture of 7900 x 5900 twips plus 60, for its 30-twip left and top
    // offset and the same margin on the far side, so at level 10 the whole picture fits.
    Picture1->setFixedSize(px(7900 + 60), px(5900 + 60));
    Picture1->setAutoFillBackground(true);
    MinePic = new DiagramCanvas(this, Picture1);
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    for (QScrollBar* bar : {HScroll1, VScroll1}) {
        // The steps are in the same units as the logic's scroll range.
        bar->setSingleStep(150);
        bar->setPageStep(1500);
    }
    // A bar change moves the picture's edge in the logic, then re-places the widget;
    // syncScrollBars blocks these signals so its own setValue does not come back here.
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int v) {
        m_logic.setHScroll(v);
        Place_Picture();
    });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) {
        m_logic.setVScroll(v);
        Place_Picture();
    });
    auto* pictureGrid = new QGridLayout;
    pictureGrid->setSpacing(0);
    pictureGrid->addWidget(Picture1, 0, 0);
    pictureGrid->addWidget(VScroll1, 0, 1);
    pictureGrid->addWidget(HScroll1, 1, 0);

    BGlist = new QTableWidget(this);
    BGlist->setObjectName(QStringLiteral("BGlist"));
    Command1[0] = new QPushButton(QStringLiteral("打 印"), this);
    Command1[1] = new QPushButton(QStringLiteral("退 出"), this);
    for (int i = 0; i < 2; ++i) {
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->setAutoDefault(false);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1[0]);
    buttons->addWidget(Command1[1]);
    auto* side = new QVBoxLayout;
    side->addWidget(BGlist, 1);
    side->addLayout(buttons);

    auto* body = new QHBoxLayout;
    body->addLayout(pictureGrid);
    body->addLayout(side, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture2);
    layout->addLayout(body, 1);
    platform::ui::installHelpKey(this, kOverlapDiagramHelpTopic);
    platform::ui::useWindowKeys(this);
    // Tab leaves the list (the arrows go through its cells); Space or Enter
    // on a cell works as a click on it.
    BGlist->setTabKeyNavigation(false);
    BGlist->installEventFilter(this);

    // Load: the plain pointer or the last opening's tool, the list, the
    // areas, the whole extent. No mouse wheel: zoom and pan are the tools'
    // and the bars'.
    m_logic.Cur_Tool = m_logic.options().pointerAtEveryOpening ? int(Pointer) : g_lastTool;
    Load_Area_List();
    m_logic.Load_Areas();
    m_logic.reset();
    Place_Picture();
    syncScrollBars();
    updateCursor();
    // Wide enough for the whole list, within the screen.
    int listWidth = 2 * BGlist->frameWidth() + 2;
    for (int c = 0; c < BGlist->columnCount(); ++c)
        listWidth += BGlist->columnWidth(c);
    int width = px(7900 + 60) + 16 + listWidth + 40;
    if (const QScreen* s = screen()) {
        const QRect g = s->availableGeometry();
        width = std::min(width, g.width());
        resize(width, px(5900) + 120);
        move(g.left() + (g.width() - this->width()) / 2,
             g.top() + (g.height() - this->height()) / 3);
    } else {
        resize(width, px(5900) + 120);
    }
}

FrmMapCheck::~FrmMapCheck() = default;

// One row per list entry, in list order: a tick for shown, four text columns and a colour cell.
// BGlist_Click uses the same row index for the logic's areas.
void FrmMapCheck::Load_Area_List() {
    const auto& list = m_logic.list();
    BGlist->setColumnCount(6);
    BGlist->setRowCount(int(list.size()));
    BGlist->setHorizontalHeaderLabels({QString(), QStringLiteral("图层名称"),
                                       QStringLiteral("区域名称"), QStringLiteral("项目属性"),
                                       QStringLiteral("图面号"), QStringLiteral("颜色")});
    BGlist->verticalHeader()->hide();
    BGlist->verticalHeader()->setDefaultSectionSize(px(300));
    BGlist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BGlist->setSelectionMode(QAbstractItemView::NoSelection);
    const int widths[] = {400, 1300, 4000, 1500, 800, 600};
    for (int c = 0; c < 6; ++c)
        BGlist->setColumnWidth(c, px(widths[c]));
    for (int r = 0; r < int(list.size()); ++r) {
        const Check_Area_Rec& a = list[r];
        const QString cells[] = {QStringLiteral("√"), a.Layer_Name, a.Area_Name,
                                 a.Item_Attr,         a.Map_No,     QString()};
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            const bool centred = c == 0 || c == 3 || c == 4;
            item->setTextAlignment(centred ? Qt::Alignment(Qt::AlignCenter)
                                           : Qt::AlignLeft | Qt::AlignVCenter);
            BGlist->setItem(r, c, item);
        }
        // The colour cell starts from the list's Area_Color; later changes go only to the area's
        // Draw_Color.
        BGlist->item(r, 5)->setBackground(rgb(a.Area_Color));
    }
    // Licence numbers and map numbers are longer than their given widths:
    // those two columns grow to their longest text.
    const QFontMetrics fm(BGlist->font());
    // A text 150 pixels wide gives 162 when that is more than the column's given width.
    for (int c : {3, 4}) {
        int need = px(widths[c]);
        for (int r = 0; r < BGlist->rowCount(); ++r)
            need = std::max(need, fm.horizontalAdvance(BGlist->item(r, c)->text()) + 12);
        BGlist->setColumnWidth(c, need);
    }
    connect(BGlist, &QTableWidget::cellClicked, this, &FrmMapCheck::BGlist_Click);
}

// Column 0 switches whether the area is drawn. Column 5 opens a colour dialog starting at the
// current colour, and cancelling it (an invalid colour) changes nothing. Other columns return with
// no repaint, and only the logic's areas change, never the list.
void FrmMapCheck::BGlist_Click(int row, int column) {
    auto& areas = m_logic.areas();
    if (row < 0 || row >= int(areas.size()))
        return;
    if (column == 0) {
        areas[row].Shown = !areas[row].Shown;
        BGlist->item(row, 0)->setText(areas[row].Shown ? QStringLiteral("√") : QString());
    } else if (column == 5) {
        const QColor c = QColorDialog::getColor(rgb(areas[row].Draw_Color), this);
        if (!c.isValid())
            return;
        areas[row].Draw_Color = packed(c);
        BGlist->item(row, 5)->setBackground(c);
    } else {
        return;
    }
    MinePic->update();
}

// Space, Return and Enter on a valid current cell are consumed and handled as a click on it; every
// other key goes on to the base filter.
bool FrmMapCheck::eventFilter(QObject* watched, QEvent* event) {
    if (watched == BGlist && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QModelIndex at = BGlist->currentIndex();
        if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
            at.isValid()) {
            BGlist_Click(at.row(), at.column());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Places and sizes MinePic inside the frame from the logic's twips, then repaints. Called after
// every change of level, scroll or pan.
void FrmMapCheck::Place_Picture() {
    MinePic->setGeometry(px(m_logic.Pic_Left), px(m_logic.Pic_Top), px(m_logic.Pic_Width),
                         px(m_logic.Pic_Height));
    MinePic->update();
}

// The blockers stop setRange and setValue from firing valueChanged, which would feed the values
// back into the logic.
void FrmMapCheck::syncScrollBars() {
    const QSignalBlocker bh(HScroll1), bv(VScroll1);
    HScroll1->setRange(0, m_logic.hScrollMax());
    VScroll1->setRange(0, m_logic.vScrollMax());
    HScroll1->setValue(m_logic.hScroll());
    VScroll1->setValue(m_logic.vScroll());
    // Hidden bars keep their place, so the frame does not move.
    for (QScrollBar* bar : {HScroll1, VScroll1}) {
        QSizePolicy sp = bar->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        bar->setSizePolicy(sp);
        bar->setVisible(m_logic.scrollBarsShown());
    }
}

// The tool decides the cursor in the order pan, zoom in, zoom out. Only with the pointer does the
// read-out check box pick the cross cursor, which is why toggling it calls this.
void FrmMapCheck::updateCursor() {
    const int t = m_logic.Cur_Tool;
    for (QAction* a : Toolbar1->actions())
        if (a->isCheckable())
            a->setChecked((t == ZoomIn && a->objectName() == QLatin1String("ZOOMIN")) ||
                          (t == ZoomOut && a->objectName() == QLatin1String("ZOOMOUT")) ||
                          (t == Pan && a->objectName() == QLatin1String("BROWS")));
    MinePic->setCursor(t == Pan              ? Qt::OpenHandCursor
                       : t == ZoomIn         ? Qt::PointingHandCursor
                       : t == ZoomOut        ? Qt::SizeAllCursor
                       : Check1->isChecked() ? Qt::CrossCursor
                                             : Qt::ArrowCursor);
}

// Only RESET changes the geometry: back to the pointer, level 10 and the whole picture. An unknown
// key only refreshes the cursor.
void FrmMapCheck::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("ZOOMIN"))
        m_logic.Cur_Tool = ZoomIn;
    else if (key == QLatin1String("ZOOMOUT"))
        m_logic.Cur_Tool = ZoomOut;
    else if (key == QLatin1String("BROWS"))
        m_logic.Cur_Tool = Pan;
    else if (key == QLatin1String("POINT"))
        m_logic.Cur_Tool = Pointer;
    else if (key == QLatin1String("RESET")) {
        m_logic.Cur_Tool = Pointer;
        m_logic.reset();
        Place_Picture();
        syncScrollBars();
    }
    updateCursor();
}

// Only the zoom tools act on a click; the point and the frame size reach the logic in twips.
void FrmMapCheck::MinePic_Click(const QPoint& at) {
    if (m_logic.Cur_Tool != ZoomIn && m_logic.Cur_Tool != ZoomOut)
        return;
    if (!m_logic.zoomClick(at.x() * kTwipsPerPixel, at.y() * kTwipsPerPixel,
                           Picture1->width() * kTwipsPerPixel,
                           Picture1->height() * kTwipsPerPixel)) {
        updateCursor(); // the tool was released
        return;
    }
    refreshPicture();
}

void FrmMapCheck::refreshPicture() {
    Place_Picture();
    syncScrollBars();
}

// Index 1 closes and any other index prints.
void FrmMapCheck::Command1_Click(int index) {
    if (index == 1) {
        close();
        return;
    }
    printOn(common::Current_Printer());
}

// The printer counts as shared only when it is the current-printer object itself, compared by
// address.
bool FrmMapCheck::printOn(QPrinter& printer) {
    const auto& list = m_logic.list();
    // Proposed in the user's home folder, never in the program folder.
    const QString proposed = QDir::home().filePath(
        (list.empty() ? QString() : list.front().Area_Name) + QStringLiteral("重叠示意图.pdf"));
    PrinterTarget target(printer, &printer == &common::Current_Printer(), this, proposed);
    return m_logic.printCommand(m_printerCount, target);
}

// Every way of closing passes through done, so the tool is remembered and the point buffers are
// shrunk on each close, before the base class ends the dialog.
void FrmMapCheck::done(int r) {
    g_lastTool = m_logic.Cur_Tool;
    m_logic.Form_Unload();
    QDialog::done(r);
}

// Modal; the areas are handed to the dialog's logic and the function returns when it closes.
void showOverlapDiagram(QWidget* parent, const Check_Area_List& areas, int printerCount,
                        const DiagramOptions& options) {
    FrmMapCheck dlg(areas, printerCount, options, parent);
    dlg.exec();
}

} // namespace overlap
