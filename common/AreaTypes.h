// The five kinds of zoning area as the type boxes list them ("3、整装勘查区");
// a zoning stores the text after the number (NA_AREA_TYPE).
#pragma once

#include <QString>
#include <QStringList>

namespace common {

// In list order.
const QStringList& areaTypeEntries();

// The entry a stored type selects: the last entry containing it; -1 for an
// empty type or one that no entry contains.
int areaTypeIndex(const QString& storedType);

} // namespace common
