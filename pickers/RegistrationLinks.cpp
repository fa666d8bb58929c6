#include "pickers/RegistrationLinks.h"

namespace pickers {

std::shared_ptr<RegistrationAccess> linkedRegistration(common::Registration) {
    // The row source over the links comes with the registration library.
    return nullptr;
}

} // namespace pickers
