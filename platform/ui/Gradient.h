// The colour gradient with which the dialogs paint their background.
#pragma once

#include <QColor>
#include <QRect>

#include <functional>

class QPainter;

namespace platform::ui {

// Fills the area in 80 bands from the start colour (advanced in place by
// the caller's variables) towards the end colour. vertical: bands stacked
// from top to bottom; otherwise side by side from left to right.
void Paint_Gradient(QPainter& painter, const QRect& area, float& red, float& green, float& blue,
                    int red2, int green2, int blue2, bool vertical);

// The same, handing each band to fill (for tests and other targets).
void Paint_Gradient(const QRect& area, float& red, float& green, float& blue, int red2, int green2,
                    int blue2, bool vertical,
                    const std::function<void(const QRect&, const QColor&)>& fill);

} // namespace platform::ui
