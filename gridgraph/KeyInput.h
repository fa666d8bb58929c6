// The keyboard as the coordinate grids' logic takes it: the old interface's
// key codes and shift bits. Every grid widget maps Qt's keys through here,
// so the mining grid, the area grids and the exploration grids agree.
#pragma once

#include <QtCore/qnamespace.h>

namespace gridgraph::keys {

inline constexpr int Tab = 9, Enter = 13, Escape = 27, PageUp = 33, PageDown = 34, End = 35,
                     Home = 36, Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46,
                     A = 65, C = 67, N = 78, V = 86, X = 88, Y = 89;
inline constexpr int ShiftBit = 1, CtrlBit = 2, AltBit = 4;

// 1 Shift, 2 Ctrl, 4 Alt.
int shiftBits(Qt::KeyboardModifiers m);
// The code of a key: the named keys above, letters and digits as their
// ASCII codes, 0 for any other key.
int keyCode(int qtKey);
// The keys a cell editor hands to its grid (Tab, Enter, Esc, Up, Down);
// 0 for a key the editor keeps.
int editorKeyCode(int qtKey);

} // namespace gridgraph::keys
