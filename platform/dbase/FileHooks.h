// The file functions the dBASE tables and shapefiles are written through
// (a window buffer in place of stdio, see Dbase.cpp), for code that calls
// shapelib itself and wants the same file writes.
#pragma once

#include <shapefil.h>

namespace platform::dbase {

SAHooks* bufferedFileHooks();

} // namespace platform::dbase
