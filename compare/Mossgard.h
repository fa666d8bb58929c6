// Start-up of the comparison tool.
#pragma once

#include "compare/CompareSetup.h"
#include "compare/FileComp.h"

#include <memory>

namespace compare {

struct MossgardSession {
    std::unique_ptr<CompareSetup> setup;
    std::unique_ptr<File_Comp> window;
};

// Loads the side tables, lets the user choose the two databases and builds
// the comparison window (shown by the caller). Nothing when the tool ends:
// parameters missing (with the message), choice left, or no zoning row.
std::unique_ptr<MossgardSession> Main(const QString& programDir);

} // namespace compare
