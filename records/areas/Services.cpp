/*
 * Copies the shared mineral and mineral-class dictionaries into plain entry vectors. Each vector
 * reserves the dictionary's size first, so every push_back appends without reallocating.
 */
#include "records/areas/Services.h"

namespace records::areas {

std::vector<MineralEntry> mineralDictionary() {
    std::vector<MineralEntry> out;
    out.reserve(common::Mineral_Dict.size());
    for (const auto& m : common::Mineral_Dict)
        out.push_back({m.Class_Code, m.Mine_Code, m.Mine_Name});
    return out;
}

std::vector<MineralClassEntry> mineralClassDictionary() {
    std::vector<MineralClassEntry> out;
    out.reserve(common::Mineral_Class_Dict.size());
    for (const auto& c : common::Mineral_Class_Dict)
        out.push_back({c.Class_Code, c.Class_Name});
    return out;
}

} // namespace records::areas
