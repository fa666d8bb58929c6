// Drawing the map with a painter: the shown layers in their order and
// styles with holes, filters and labels, the selected feature's highlight,
// and the overview. Only features whose box meets the view are converted.
#pragma once

#include "map/core/MapView.h"

#include <QColor>
#include <QFont>

class QImage;
class QPainter;

namespace map {

// A stored colour value (red + 256 × green + 65536 × blue).
QColor Map_QColor(Map_Color c);

struct Render_Options {
    bool antialias = true;
    QFont labelFont;
    // The resolution the label font's point size is meant for (the screen
    // picture's); 0: the device's own. A device of another resolution gets
    // labels of the same size in picture units.
    int labelDpi = 0;
};

// Draws the shown layers as the view sees them onto a painter whose origin
// is the picture's top-left corner. Labels that would cover one already
// placed are left out; they are drawn over the polygons.
void Draw_Layers(QPainter& p, const Map_View& view, const Render_Options& options = {});
// The same into an image, in `threads` horizontal strips painted at once.
void Draw_Layers(QImage& image, const Map_View& view, const Render_Options& options, int threads);
// Whether any shown layer draws labels (a moved picture then cannot keep
// its labels, which must not collide with new ones: it is drawn anew).
bool Labels_Shown(const Map_Layer_Table& table);
// The picture after a pan that moved the content by `shift` pixels: the old
// picture moved, and only the strips it leaves uncovered drawn.
QImage Pan_Picture(const QImage& old, QPoint shift, const Map_View& view,
                   const Render_Options& options);

// Threads worth using for drawing on this machine (at most four).
int Draw_Threads();

// The highlight of a feature: magenta outline and hatch, holes white.
void Draw_Selected_Feature(QPainter& p, const Map_View& view, const Map_Feature_Rec& f);
// The highlight of the feature with that key, drawn only while its layer is
// shown; false when nothing was drawn.
bool Draw_Selection(QPainter& p, const Map_View& view, const QString& uid);

// The overview: the full extent in a picture of that size, every shown
// layer's unfiltered features outlined in grey.
void Draw_Overview(QPainter& p, const Map_Layer_Table& table, int width, int height);
// The overview's fit (offsets and scale) for a picture of that size.
Map_Fit Overview_Fit(const Map_Layer_Table& table, int width, int height);

} // namespace map
