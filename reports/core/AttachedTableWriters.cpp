/*
 * Keeps one process-wide set of attached-table writers; setting replaces the whole set, and
 * readers get a reference to it.
 */
#include "reports/core/AttachedTableWriters.h"

namespace reports {

namespace {

AttachedTableWriters& installed() {
    static AttachedTableWriters writers;
    return writers;
}

} // namespace

void setAttachedTableWriters(AttachedTableWriters writers) {
    installed() = std::move(writers);
}

const AttachedTableWriters& attachedTableWriters() {
    return installed();
}

} // namespace reports
