// Pictures of the record windows' toolbar buttons: each key in its active
// look and, with "A" appended, in its inactive (greyed) look.
#pragma once

#include <QIcon>
#include <QString>

namespace records::frame {

QIcon recordToolIcon(const QString& key);

} // namespace records::frame
