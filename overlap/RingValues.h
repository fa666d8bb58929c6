// The engine lives in overlap/engine (no Qt); this path stays for callers.
#pragma once

#include "overlap/engine/RingValues.h"
