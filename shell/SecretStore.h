// Protection of the registration links' passwords stored in para.sys:
// libsodium secretbox under a per-user key file (mode 0600) in the user's
// configuration folder. A protected value carries a prefix; a value without
// it is a plain text from an older installation and is taken as it is.
#pragma once

#include <QString>

namespace shell {

inline constexpr const char* kProtectedPrefix = "ZSB1:";

bool isProtectedValue(const QString& stored);

// Empty stays empty. Throws std::runtime_error when no key can be made.
QString protectSecret(const QString& plain);

// A plain value comes back unchanged. ok is false when a protected value
// cannot be opened (key file lost or value damaged); the result is then empty.
QString unprotectSecret(const QString& stored, bool* ok = nullptr);

// Path of the key file (created on first use).
QString secretKeyPath();

} // namespace shell
