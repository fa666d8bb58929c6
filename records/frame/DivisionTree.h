// The node list of an administrative-division tree read from 行政区代码:
// the windows fill their top levels by their own rules; a prefecture's
// counties are read on its first opening, in place of its "NULL"
// placeholder child. Keys are "A"/"B" + the code's first 2/4 characters for
// provinces/prefectures and "C" + the whole code for counties.
#pragma once

#include "platform/db/Database.h"
#include "records/frame/TreeNodes.h"

#include <QString>

namespace records::frame {

class DivisionTree : public TreeNodes {
public:
    // Text of the top node of the national level.
    static QString nationName();
    // The counties of a prefecture on its first opening. True when the
    // node's children changed; a query failure leaves it without children.
    bool expand(platform::db::Connection& dict, const QString& key);
};

} // namespace records::frame
