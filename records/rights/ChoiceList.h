// The choice lists of the right windows: entries begin with a digit and
// "、" ("1、空白区新设"). The stored text is the entry from its third
// character on, Null when nothing is chosen; showing a record chooses the
// last entry containing the stored text, and none when no entry does.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace records::rights {

// The value a list stores: the chosen entry without its number, or Null.
inline QVariant storedChoice(const QStringList& items, int index) {
    if (index < 0 || index >= items.size())
        return {};
    return items[index].mid(2);
}

// The entry a stored text chooses, -1 for none (an empty text chooses none).
inline int matchEntry(const QStringList& items, const QString& stored) {
    if (stored.isEmpty())
        return -1;
    int found = -1;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].contains(stored))
            found = i;
    return found;
}

} // namespace records::rights
