// How the program opens the registration dialogs: one picker and one import
// dialog per registration database at a time (asking again brings the open
// one forward), each owned by the window that asked, so that it closes with
// that window and never calls into a closed one.
#pragma once

#include "pickers/RegistrationDialogs.h"

namespace pickers {

// The picker of a registration database, modeless.
void showRegisteredPicker(Registration which, RegistrationAccessPtr access,
                          std::function<void(const common::RegisteredRight&)> apply,
                          QWidget* owner);
// The import dialog: mining modeless, exploration modal. Lists the
// candidates near the current zoning of App().Main_Conn.
void showRegistrationImport(Registration which, RegistrationAccessPtr access,
                            std::function<void()> reload, QWidget* owner);

} // namespace pickers
