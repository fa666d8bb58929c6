// What the overlap diagram FrmMapCheck does, without widgets: the areas read
// into point lists, their extent and fit, the zoom levels with the picture's
// place and the scroll ranges, the read-out under the mouse, the drawing and
// the printed page with its print command. Both programs show it; what
// differs between them is a DiagramOptions.
#pragma once

#include "overlap/CheckArea.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace overlap {

// One entry of the list as the diagram draws it (Area_Draw_Rec).
struct AreaDrawRec {
    std::vector<std::int32_t> Pt_Lon; // 1/100000 degree; 0 separates rings
    std::vector<std::int32_t> Pt_Lat;
    std::uint32_t Draw_Color = 0; // 0xRRGGBB
    bool Shown = true;
};

// How a program turns the values of a coordinate text into degrees.
struct DiagramPointReading {
    // Packed degree text (ddd.mmss) to decimal degrees.
    std::function<double(QStringView)> packedToDegree;
    // Plane X (north) and Y (east, zone number in front) to longitude and
    // latitude in decimal degrees; false when Y lies in no zone.
    std::function<bool(double x, double y, double& lon, double& lat)> planeToDegree;
};

// What the programs' diagrams do differently.
struct DiagramOptions {
    DiagramPointReading reading;
    // Every opening starts with the plain pointer; otherwise the tool chosen
    // in the last opening is taken up again, its button pressed.
    bool pointerAtEveryOpening = false;
    // Title of the message that no printer is installed: the program's name.
    QString programTitle;
};

// The main program's diagram: the shared degree and plane conversions, the
// tool kept from one opening to the next.
DiagramOptions mainProgramDiagramOptions();

// Reads one coordinate text into the entry's point lists (Load_Area_Points).
void loadAreaPoints(const QString& coordText, bool mineLayout, AreaDrawRec& rec,
                    const DiagramPointReading& reading);

// Where the print command sends its page; the form implements it over the
// printer, tests over a PDF file.
class DiagramPrinter {
public:
    virtual ~DiagramPrinter() = default;
    // Asks for A4 portrait; false with the paper's name (e.g. "[A4纵向]")
    // when the printer refused it.
    virtual bool setA4Portrait(QString& failText) = 0;
    // The page's size in millimetres as the printer will print it.
    virtual QSizeF pageSizeMm() = 0;
    // The device to paint on; nullptr when the user cancelled (e.g. no file
    // name for a PDF). finish() ends the job; false when it was not written.
    virtual QPagedPaintDevice* device() = 0;
    virtual bool finish() = 0;
    virtual void restorePaper() = 0;
};

class MapCheckLogic {
public:
    explicit MapCheckLogic(Check_Area_List list,
                           DiagramOptions options = mainProgramDiagramOptions());

    const Check_Area_List& list() const { return m_list; }
    const DiagramOptions& options() const { return m_options; }
    std::vector<AreaDrawRec>& areas() { return m_areas; }
    const std::vector<AreaDrawRec>& areas() const { return m_areas; }

    // Load_Areas: the point lists of every entry and their common extent.
    void Load_Areas();
    bool hasPoints() const;
    std::int32_t Ext_Max_Lon = 0, Ext_Max_Lat = 0;
    std::int32_t Ext_Min_Lon = 999999999, Ext_Min_Lat = 999999999;

    // Picture geometry in twips and the zoom level.
    int Pic_Left = 30, Pic_Top = 30, Pic_Width = 7900, Pic_Height = 5900;
    int Zoom_Level = 10;
    enum Tool { Pointer = 0, ZoomIn = 1, ZoomOut = 2, Pan = 3 };
    int Cur_Tool = Pointer;

    // RESET: level 10, the first geometry, scroll bars at 0 and hidden.
    void reset();
    // A click of the zoom tool at (x, y) twips within the picture, the frame
    // being frameW x frameH twips inside. False when the level is at its
    // limit: the tool is released and nothing changes.
    bool zoomClick(double x, double y, int frameW, int frameH);
    bool scrollBarsShown() const { return m_scrollShown; }
    int hScrollMax() const { return m_hMax; }
    int vScrollMax() const { return m_vMax; }
    int hScroll() const { return m_h; }
    int vScroll() const { return m_v; }
    // The scroll bars' Change: the picture's edge follows the value.
    void setHScroll(int value);
    void setVScroll(int value);
    // Pan by the mouse's offset in twips, within the scroll ranges.
    void panBy(double dx, double dy);

    // The fit of the extent into a picture of w x h units (Draw_Areas).
    struct Fit {
        double x0 = 0, y0 = 0, scale = 1;
    };
    Fit fitFor(double w, double h) const;
    QPointF toPicture(const Fit& f, std::int32_t lon, std::int32_t lat) const;
    // Longitude and latitude under (x, y) as the read-out writes them.
    QString readOut(const Fit& f, double x, double y) const;
    // Draws the shown areas, outlines only, into a w x h picture.
    void drawAreas(QPainter& p, double w, double h, double lineWidth = 1) const;

    // The print command: paper, printer count and page checked, the user
    // asked about labels, the page printed. Messages go through the widget-
    // free message interface. True when a page was printed.
    bool printCommand(int printerCount, DiagramPrinter& printer);
    // Print_Diagram: the page(s) on the device, positions in centimetres from
    // the page's corner.
    void Print_Diagram(QPagedPaintDevice& device, bool labelMapNos) const;

    // Form_Unload: every point buffer down to one element.
    void Form_Unload();

private:
    Check_Area_List m_list;
    DiagramOptions m_options;
    std::vector<AreaDrawRec> m_areas;
    bool m_scrollShown = false;
    int m_hMax = 0, m_vMax = 0, m_h = 0, m_v = 0;
};

} // namespace overlap
