// Settings of the installation that all four programs read from the program
// folder's install.ini (written by the build, editable by the administrator).
#pragma once

#include <QString>

namespace common {

// The path of install.ini in the program folder.
QString installSettingsPath();

// The access word with which the main program starts the check tool: three
// lower-case letters and three digits. Empty when the setting is missing or
// malformed: then the tool must not be started.
QString Tool_Access_Word();

} // namespace common
