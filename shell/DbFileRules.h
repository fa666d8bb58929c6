// Rules shared by the two dialogs that take a database file path typed or
// chosen by the user, and the copy of the empty template.
#pragma once

#include <QString>

#include <optional>

namespace shell {

// The name with the extension "mdb" (an existing extension replaced).
QString withMdbExtension(const QString& name);

// The full path folder + name with the mdb extension, or nothing when the
// text has no folder, names a folder that does not exist, or its name has
// fewer than minNameLength characters.
std::optional<QString> acceptedDbPath(const QString& text, int minNameLength);

// Copies the program folder's empty template data.sys to path (a new file).
bool createFromTemplate(const QString& path);

} // namespace shell
