/*
 * Keeps the five numbered area-type entries in a static list, and finds an entry from the stored
 * type text by substring search.
 */
#include "common/AreaTypes.h"

namespace common {

const QStringList& areaTypeEntries() {
    static const QStringList list{
        QStringLiteral("1、国家规划矿区"), QStringLiteral("2、对国民经济具有重要价值的矿区"),
        QStringLiteral("3、整装勘查区"), QStringLiteral("4、省级重点矿区（勘查区）"),
        QStringLiteral("5、一般矿区（勘查区）")};
    return list;
}

int areaTypeIndex(const QString& storedType) {
    int index = -1;
    if (storedType.isEmpty())
        return index;
    const QStringList& entries = areaTypeEntries();
    // The loop never breaks, so a text contained in several entries selects the later one.
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].contains(storedType))
            index = i;
    return index;
}

} // namespace common
