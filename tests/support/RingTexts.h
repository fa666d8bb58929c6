// Stored coordinate texts made from rings of value texts, for tests that
// generate plans: the area layout (x,y per point) or the mining layout
// (point number,x,y), each ring followed by its end values.
#pragma once

#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

using Text_Ring = std::vector<std::pair<std::string, std::string>>;

inline QString storedRingText(const std::vector<Text_Ring>& rings, bool miningLayout) {
    QString t = QString::number(rings.size()) + u',';
    for (std::size_t k = 0; k < rings.size(); ++k) {
        t += QString::number(rings[k].size()) + u',';
        int no = 1;
        for (const auto& p : rings[k]) {
            if (miningLayout)
                t += QString::number(no++) + u',';
            t += QString::fromStdString(p.first) + u',' + QString::fromStdString(p.second) + u',';
        }
        // The mining layout marks the first ring as the outer one, the rest as holes.
        t += miningLayout ? (k == 0 ? QStringLiteral("0,0,0,1,") : QStringLiteral("0,0,0,-1,"))
                          : QStringLiteral("0,0,0,");
    }
    return t;
}

} // namespace testsupport
