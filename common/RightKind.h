// The four kinds of right, one table each. The catalogue of their tables
// (columns, captions, mineral rows) is built on this enum.
#pragma once

namespace common {

// In the tables' fixed order: existing mining, existing exploration, planned
// mining, planned exploration (the order of the dictionary lookups' kind
// numbers 0–3).
enum class RightKind { SettedMining = 0, SettedExploration = 1, PlannedMining = 2, PlannedExploration = 3 };

inline constexpr RightKind kAllRightKinds[] = {RightKind::SettedMining, RightKind::SettedExploration,
                                               RightKind::PlannedMining, RightKind::PlannedExploration};

inline constexpr bool isMining(RightKind k) {
    return k == RightKind::SettedMining || k == RightKind::PlannedMining;
}
inline constexpr bool isSetted(RightKind k) {
    return k == RightKind::SettedMining || k == RightKind::SettedExploration;
}

} // namespace common
