#pragma once

namespace gridtest {

// Shows the demo host window (the caller runs the event loop).
int runDemo();

} // namespace gridtest
