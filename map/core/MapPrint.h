// The printed map page without widgets: an A4 page with title, subtitle,
// the map in a double frame and the legend of the six layers, composed on
// any paint device (the preview's picture, a printer, a PDF), and the print
// command's checks of printer and paper.
#pragma once

#include "map/core/MapLayers.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;
class QPagedPaintDevice;

namespace map {

// A4 as the page is laid out, in twips (1440 to the inch).
inline constexpr double A4_Short_Twips = 11905;
inline constexpr double A4_Long_Twips = 16832;

struct Print_Page {
    QString title;
    QString subtitle;
    bool legend = true;
    QSizeF mapSize;        // the map picture's size (its proportions count)
    bool landscape = true; // a map at least as wide as high
    // Draws the map in the picture's own coordinates (0,0 to mapSize).
    std::function<void(QPainter&)> drawMap;
    // Names and colours of the legend's layers.
    const Map_Layer_Table* layers = nullptr;
};

// A map picture narrower than high gives a portrait page.
bool Print_Landscape(QSizeF mapSize);
// The page's size in twips.
QSizeF Print_Page_Twips(bool landscape);

// Composes the page onto a painter whose origin is the page's top-left
// corner; `dotsPerTwip` is the device's resolution, `scale` 0.5 for the
// half-size preview and 1 for paper. Returns the map's rectangle (device
// units).
QRectF Compose_Print_Page(QPainter& p, const Print_Page& page, double dotsPerTwip, double scale);

// What the print command needs of a printer.
class Map_Printer {
public:
    virtual ~Map_Printer() = default;
    // Asks for A4 in that orientation; the paper's size afterwards, in twips.
    virtual QSizeF setA4(bool landscape) = 0;
    // The device to print on; nullptr when the user gave up (no PDF name).
    virtual QPagedPaintDevice* device() = 0;
    // Ends the job; false when nothing was written.
    virtual bool finish() = 0;
    // Puts back the paper that was set before setA4.
    virtual void restorePaper() = 0;
};

// The Print button: printer present, paper large enough for the page as it
// will be printed (A5 is refused for A4), print, message; the printer's
// paper is put back whatever the outcome. True when a page was printed.
bool Print_Map(Map_Printer& printer, int printerCount, const Print_Page& page);

} // namespace map
