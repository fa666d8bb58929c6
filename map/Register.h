// Hangs the map onto the main program: the layer table built at start-up.
#pragma once

namespace map {

void registerWindows();

} // namespace map
