/*
 * Converts Qt's modifier flags and key codes into the grid logic's own numbering. Modifiers become
 * the 1, 2 and 4 shift bits, named keys become their fixed codes, and letters and digits pass
 * through as their values. The editor filter then narrows this to the five keys a cell editor
 * hands on.
 */
#include "gridgraph/KeyInput.h"

namespace gridgraph::keys {

int shiftBits(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier)
        s |= ShiftBit;
    if (m & Qt::ControlModifier)
        s |= CtrlBit;
    if (m & Qt::AltModifier)
        s |= AltBit;
    return s;
}

// Tab and Backtab both map to Tab, so Shift+Tab can be told apart only through shiftBits.
int keyCode(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Enter;
    case Qt::Key_Escape:
        return Escape;
    case Qt::Key_PageUp:
        return PageUp;
    case Qt::Key_PageDown:
        return PageDown;
    case Qt::Key_End:
        return End;
    case Qt::Key_Home:
        return Home;
    case Qt::Key_Left:
        return Left;
    case Qt::Key_Up:
        return Up;
    case Qt::Key_Right:
        return Right;
    case Qt::Key_Down:
        return Down;
    case Qt::Key_Insert:
        return Insert;
    case Qt::Key_Delete:
        return Delete;
    default:
        break;
    }
    // Qt's codes for A–Z and 0–9 are the ASCII values of the uppercase letters and digits, so the
    // key A passes through as 65.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    return 0;
}

// Left, Right, Home and every other key give 0 here, so the editor keeps them for moving in its
// own text.
int editorKeyCode(int qtKey) {
    const int code = keyCode(qtKey);
    switch (code) {
    case Tab:
    case Enter:
    case Escape:
    case Up:
    case Down:
        return code;
    default:
        return 0;
    }
}

} // namespace gridgraph::keys
