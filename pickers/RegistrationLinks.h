// The registration databases of the two links, for the registration dialogs.
#pragma once

#include "pickers/RegistrationAccess.h"

#include <memory>

namespace pickers {

// The database behind a registration link; none while the link is not
// open.
std::shared_ptr<RegistrationAccess> linkedRegistration(common::Registration which);

} // namespace pickers
