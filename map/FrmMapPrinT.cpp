/*
 * Shows a half-size A4 preview of the map page and prints it at full size. The preview and the
 * print build the same Print_Page from the title, subtitle and legend boxes. The preview swaps the
 * draw callback for the saved picture, while printing keeps the caller's callback, so the map is
 * drawn anew at the printer's resolution. Each edit recomposes the preview. Printing goes through
 * Print_Map with a PrinterTarget, which sets A4 in the page's orientation, asks for a PDF file
 * name when needed and puts the paper back afterwards.
 */
#include "map/FrmMapPrinT.h"

#include "common/AppState.h"
#include "common/ui/PrinterPaper.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>

namespace map {

namespace {

// The print command's printer: A4 in the page's orientation, the paper put
// back afterwards; a PDF file named by the user when the printer is one.
class PrinterTarget : public Map_Printer {
public:
    PrinterTarget(QPrinter& printer, QWidget* parent, bool shared)
        : m_printer(printer), m_parent(parent), m_shared(shared), m_layout(printer.pageLayout()) {}

    // On the program's shared printer the paper is set through common::Set_PrinterPaper; on any
    // other QPrinter the page layout is set directly. Either way the full page size comes back in
    // twips, e.g. 210 mm × 1440/25.4 ≈ 11906 twips wide in portrait.
    QSizeF setA4(bool landscape) override {
        if (m_shared) {
            qint16 size = 9, orientation = landscape ? 2 : 1, failed = 0;
            QString text;
            common::Set_PrinterPaper(size, orientation, failed, text);
        } else {
            m_printer.setPageSize(QPageSize(QPageSize::A4));
            m_printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        }
        const QSizeF mm = m_printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
        return mm * (1440.0 / 25.4);
    }
    QPagedPaintDevice* device() override {
        // A PDF printer with no file name asks for one; cancelling the file dialog returns null
        // instead of a device.
        if (m_printer.outputFormat() == QPrinter::PdfFormat && m_printer.outputFileName().isEmpty()) {
            const QString file = QFileDialog::getSaveFileName(
                m_parent, QStringLiteral("打印到PDF文件"), QDir::home().filePath(QStringLiteral("简图.pdf")),
                QStringLiteral("PDF文件 (*.pdf)"));
            if (file.isEmpty())
                return nullptr;
            m_printer.setOutputFileName(file);
            // Records that the name was set here, so restorePaper clears it and the next print
            // asks again.
            m_chosen = true;
        }
        // Kept so finish can check that the PDF was written.
        m_pdf = m_printer.outputFormat() == QPrinter::PdfFormat ? m_printer.outputFileName() : QString();
        return &m_printer;
    }
    bool finish() override {
        if (m_printer.printerState() == QPrinter::Error)
            return false;
        // A printer in error fails. A PDF also fails unless the file exists and has some content,
        // since a missing file has size 0.
        return m_pdf.isEmpty() || QFileInfo(m_pdf).size() > 0;
    }
    void restorePaper() override {
        if (m_chosen)
            m_printer.setOutputFileName(QString());
        if (m_shared)
            common::Restore_PrinterPaper();
        else
            m_printer.setPageLayout(m_layout);
    }

private:
    QPrinter& m_printer;
    QWidget* m_parent;
    bool m_shared;
    // The layout taken at construction, which restorePaper puts back on a printer that is not the
    // shared one.
    QPageLayout m_layout;
    QString m_pdf;
    bool m_chosen = false;
};

// The preview is half the printed page in each direction, and Compose_Print_Page is given the same
// factor.
constexpr double kPreviewScale = 0.5;

} // namespace

FrmMapPrinT::FrmMapPrinT(const QString& imageFile, QSize mapSize, const Map_Layer_Table& layers,
                         std::function<void(QPainter&)> drawMap, QWidget* parent)
    : QDialog(parent), m_map(imageFile), m_mapSize(mapSize), m_layers(layers),
      m_drawMap(std::move(drawMap)) {
    setObjectName(QStringLiteral("FrmMapPrinT"));
    setWindowTitle(QStringLiteral("Zenvora简图打印"));
    m_pic = new QLabel(this);
    m_pic->setObjectName(QStringLiteral("MyPic"));
    m_pic->setFrameShape(QFrame::Box);
    auto* print = new QPushButton(QStringLiteral("打 印"), m_pic);
    print->setObjectName(QStringLiteral("Command1"));
    m_legend = new QCheckBox(QStringLiteral("图例"), this);
    m_legend->setObjectName(QStringLiteral("Check1"));
    m_legend->setChecked(true);
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("Text1_0"));
    m_subtitle = new QLineEdit(this);
    m_subtitle->setObjectName(QStringLiteral("Text1_1"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_pic, 0, 0, 1, 4);
    grid->addWidget(m_legend, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("图名:"), this), 1, 1);
    grid->addWidget(m_title, 1, 2);
    grid->addWidget(m_subtitle, 1, 3);

    m_title->setText(QStringLiteral("Zenvora示意图"));
    const auto& zoning = layers[Layer_Zoning_Area].Features;
    // The subtitle defaults to the first note text of the first zoning area feature, or stays
    // empty when that layer has no features.
    m_subtitle->setText(zoning.empty() ? QString() : zoning.front().Note_Text[0]);
    connect(m_title, &QLineEdit::textChanged, this, [this] { Compose_Print_Preview(); });
    connect(m_subtitle, &QLineEdit::textChanged, this, [this] { Compose_Print_Preview(); });
    connect(m_legend, &QCheckBox::toggled, this, [this] { Compose_Print_Preview(); });
    connect(print, &QPushButton::clicked, this, [this] { printOn(common::Current_Printer()); });
    Compose_Print_Preview();
    // Placed after the first compose because m_page's width is known only then; the button sits 4
    // px inside the preview's top right corner.
    print->move(m_page.width() - print->sizeHint().width() - 4, 4);
}

Print_Page FrmMapPrinT::page() const {
    Print_Page pg;
    pg.title = m_title->text();
    pg.subtitle = m_subtitle->text();
    pg.legend = m_legend->isChecked();
    pg.mapSize = m_mapSize;
    // The orientation is decided from the map's size alone, so the preview and the print always
    // agree on it.
    pg.landscape = Print_Landscape(m_mapSize);
    pg.layers = &m_layers;
    pg.drawMap = m_drawMap;
    return pg;
}

void FrmMapPrinT::Compose_Print_Preview() {
    Print_Page pg = page();
    // The preview shows the picture as it was saved.
    if (!m_map.isNull())
        pg.drawMap = [this](QPainter& p) {
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p.drawImage(QRectF(QPointF(0, 0), QSizeF(m_mapSize)), m_map);
        };
    const QSizeF tw = Print_Page_Twips(pg.landscape) * kPreviewScale;
    // dpt is device pixels per twip. At 96 logical dpi it is 96/1440 ≈ 0.0667, so a halved width
    // of 6000 twips becomes 400 px.
    const double dpt = logicalDpiX() / 1440.0;
    m_page = QImage((tw * dpt).toSize(), QImage::Format_ARGB32_Premultiplied);
    // The image carries the screen's dpi so that point-sized text is drawn on it at the same size
    // as on screen.
    m_page.setDotsPerMeterX(int(logicalDpiX() / 0.0254));
    m_page.setDotsPerMeterY(int(logicalDpiY() / 0.0254));
    m_page.fill(Qt::white);
    QPainter p(&m_page);
    Compose_Print_Page(p, pg, dpt, kPreviewScale);
    p.end();
    m_pic->setPixmap(QPixmap::fromImage(m_page));
    // The 2 extra pixels leave room for the label's box frame.
    m_pic->setFixedSize(m_page.size() + QSize(2, 2));
}

bool FrmMapPrinT::printOn(QPrinter& printer) {
    // shared is true only for the program's own printer, which sends PrinterTarget down the
    // Set_PrinterPaper path.
    PrinterTarget target(printer, this, &printer == &common::Current_Printer());
    // page() here keeps the caller's drawMap, so the print is drawn anew rather than scaled up
    // from the picture.
    return Print_Map(target, common::App().Printer_Count, page());
}

} // namespace map
