// The old forms were laid out in twips; at 96 dpi a pixel is 15 twips.
#pragma once

namespace platform::ui {

inline constexpr int kTwipsPerPixel = 15;

constexpr int px(int twips) {
    return twips / kTwipsPerPixel;
}

} // namespace platform::ui
