// Scratch files and folders that a program removes itself once done with
// them. A kill cannot be caught, so each one carries a name that tells whose
// it is: a fixed prefix, this machine, the id of the process writing it. A
// later run removes those of its machine whose process no longer runs,
// owned by this user and open to no one else; anything else is left alone.
#pragma once

#include <QString>

namespace platform::core {

// "<prefix>-<machine>-<process id>-": the start of every scratch name of
// `prefix` that `pid` (0: this process) writes on this machine.
QString scratchStem(const QString& prefix, long long pid = 0);

// A template for QTemporaryDir / QTemporaryFile in `dir`: the stem followed
// by six random characters. Both make the entry readable by its owner only.
QString scratchTemplate(const QString& dir, const QString& prefix);

// Removes from `dir` the scratch entries of `prefix` (with anything a
// library appended as ".XXXXXX") that a process of this machine left when it
// ended without removing them. Returns how many were removed.
int removeLeftovers(const QString& dir, const QString& prefix);

} // namespace platform::core
