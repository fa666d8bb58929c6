/*
 * Paints a background as 80 bands of equal size, stacked or side by side. The painter overload
 * only wraps the callback overload, which does all of the arithmetic. The start colour is held in
 * the caller's floats. The loop moves them one step per band, so afterwards they hold the last
 * band's colour.
 */
#include "platform/ui/Gradient.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

// Halves round to even (the default rounding mode), as the old runtime did.
int channel(float v) {
    // Clamping keeps an overshoot such as 255.6, which rounds to 256, at 255.
    const double r = std::nearbyint(double(v));
    return int(std::clamp(r, 0.0, 255.0));
}

} // namespace

void Paint_Gradient(const QRect& area, float& red, float& green, float& blue, int red2, int green2,
                    int blue2, bool vertical,
                    const std::function<void(const QRect&, const QColor&)>& fill) {
    const int extent = vertical ? area.height() : area.width();
    // Adding one before rounding makes the 80 bands cover the whole area. For example, an extent
    // of 400 gives a band of 6, and 80 bands reach 480.
    const int band = int(std::nearbyint(extent / 80.0 + 1.0));
    // Each step is a 79th of the distance from the current start channel to the end channel.
    const float stepR = (float(red2) - red) / 79.0f;
    const float stepG = (float(green2) - green) / 79.0f;
    const float stepB = (float(blue2) - blue) / 79.0f;
    int pos = vertical ? area.top() : area.left();
    for (int i = 1; i <= 80; ++i) {
        // The colour moves before each band is filled, so the first band is already one step past
        // the start.
        red = std::max(0.0f, red + stepR);
        green = std::max(0.0f, green + stepG);
        blue = std::max(0.0f, blue + stepB);
        const QColor c(channel(red), channel(green), channel(blue));
        const QRect r = vertical ? QRect(area.left(), pos, area.width(), band)
                                 : QRect(pos, area.top(), band, area.height());
        fill(r, c);
        pos += band;
    }
}

void Paint_Gradient(QPainter& painter, const QRect& area, float& red, float& green, float& blue,
                    int red2, int green2, int blue2, bool vertical) {
    Paint_Gradient(area, red, green, blue, red2, green2, blue2, vertical,
                   [&painter](const QRect& r, const QColor& c) { painter.fillRect(r, c); });
}

} // namespace platform::ui
