// The registry lives in the shared services so that the record libraries
// reach it without the main program; the shell keeps its old names.
#pragma once

#include "common/CommandRegistry.h"

namespace shell {

using common::CommandRegistry;
using common::WindowFactory;

} // namespace shell
