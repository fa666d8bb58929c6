/*
 * Keeps one shared QPrinter that follows the system's default printer and switches its paper for a
 * print job. Set_PrinterPaper first stores the printer's current page size and orientation in a
 * process-wide record, then asks for the coded size and orientation; Restore_PrinterPaper puts the
 * stored values back, so the two calls go in pairs around a job. Cm_To_Twip and paperFailureText
 * are standalone helpers.
 */
#include "common/ui/PrinterPaper.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <memory>
#include <optional>

namespace common {

namespace {

// Page settings found by the last Set_PrinterPaper; valid stays false until one has run, and
// Restore_PrinterPaper does nothing before that.
struct Remembered {
    bool valid = false;
    QPageSize size;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

Remembered& remembered() {
    static Remembered r;
    return r;
}

// Codes not listed give nullopt, which Set_PrinterPaper reports as a refusal.
std::optional<QPageSize::PageSizeId> pageOf(int code) {
    switch (code) {
    case 1:
        return QPageSize::Letter;
    case 5:
        return QPageSize::Legal;
    case 8:
        return QPageSize::A3;
    case 9:
        return QPageSize::A4;
    case 11:
        return QPageSize::A5;
    case 12:
        return QPageSize::JisB4; // the printer object's B4 is the JIS one
    case 13:
        return QPageSize::JisB5;
    default:
        return std::nullopt;
    }
}

std::optional<QPageLayout::Orientation> orientationOf(int code) {
    if (code == 1)
        return QPageLayout::Portrait;
    if (code == 2)
        return QPageLayout::Landscape;
    return std::nullopt;
}

// Picks the default printer, else the first installed one; with none, the printer prints to PDF.
// Settings are only touched when they differ, so repeated calls change nothing.
void trackDefaultPrinter(QPrinter& p) {
    QString name = QPrinterInfo::defaultPrinterName();
    if (name.isEmpty()) {
        const QStringList all = QPrinterInfo::availablePrinterNames();
        if (!all.isEmpty())
            name = all.first();
    }
    if (name.isEmpty()) {
        if (p.outputFormat() != QPrinter::PdfFormat)
            p.setOutputFormat(QPrinter::PdfFormat);
        return;
    }
    if (p.outputFormat() != QPrinter::NativeFormat)
        p.setOutputFormat(QPrinter::NativeFormat);
    if (p.printerName() != name)
        p.setPrinterName(name);
}

} // namespace

QPrinter& Current_Printer() {
    static std::unique_ptr<QPrinter> printer;
    if (!printer) {
        // Built on first use, at high resolution, and kept for the rest of the run.
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        trackDefaultPrinter(*printer);
    }
    return *printer;
}

int countPrinters() {
    return int(QPrinterInfo::availablePrinterNames().size()) + 1;
}

QString paperFailureText(int paperSize, int orientation) {
    QString t;
    switch (paperSize) {
    case 8:
        t = QStringLiteral("[A3");
        break;
    case 9:
        t = QStringLiteral("[A4");
        break;
    case 12:
        t = QStringLiteral("[B4");
        break;
    default:
        t = QStringLiteral("[未知");
        break;
    }
    // Other orientation codes add nothing: (20, 1) gives "[未知纵向]", while (9, 3) gives "[A4".
    if (orientation == 1)
        t += QStringLiteral("纵向]");
    else if (orientation == 2)
        t += QStringLiteral("横向]");
    return t;
}

void Set_PrinterPaper(qint16& paperSize, qint16& orientation, qint16& failed, QString& failText) {
    failed = 0;
    failText.clear();
    if (countPrinters() == 0)
        return;
    QPrinter& p = Current_Printer();
    Remembered& mem = remembered();
    mem.valid = true;
    // The settings are stored before the printer is re-pointed at the current default, so
    // Restore_PrinterPaper returns to what the job found.
    mem.size = p.pageLayout().pageSize();
    mem.orientation = p.pageLayout().orientation();
    trackDefaultPrinter(p);

    bool ok = true;
    // Orientation is tried only once the size is taken; an unknown code or a refused setter marks
    // the whole request as failed.
    const auto size = pageOf(paperSize);
    if (!size)
        ok = false;
    else if (p.pageLayout().pageSize().id() != *size)
        ok = p.setPageSize(QPageSize(*size));
    if (ok) {
        const auto o = orientationOf(orientation);
        if (!o)
            ok = false;
        else if (p.pageLayout().orientation() != *o)
            ok = p.setPageOrientation(*o);
    }
    if (!ok) {
        failed = 1;
        failText = paperFailureText(paperSize, orientation);
        trackDefaultPrinter(p);
    }
}

void Restore_PrinterPaper() {
    if (countPrinters() == 0 || !remembered().valid)
        return;
    QPrinter& p = Current_Printer();
    const Remembered& mem = remembered();
    trackDefaultPrinter(p);
    // isEquivalentTo compares the sizes themselves, so an equal size under another id is not set
    // again.
    if (!p.pageLayout().pageSize().isEquivalentTo(mem.size))
        p.setPageSize(mem.size);
    if (p.pageLayout().orientation() != mem.orientation)
        p.setPageOrientation(mem.orientation);
    trackDefaultPrinter(p);
}

qint16 Cm_To_Twip(float cm) {
    // 1 cm is 566.93 twips and rounds to 567; 2.54 cm is exactly 1440.
    const double twips = double(cm) * 1440 / 2.54;
    if (!std::isfinite(twips))
        return 0;
    // nearbyint under the default rounding mode rounds halves to even.
    const double r = std::nearbyint(twips);
    // Results beyond 16 bits give 0: 60 cm is about 34016 twips.
    if (r < -32768 || r > 32767)
        return 0;
    return qint16(r);
}

} // namespace common
