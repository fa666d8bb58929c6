/*
 * Keeps a per-thread chain of StopScope polls: each scope becomes current while alive and restores
 * its outer scope when destroyed, so scopes must end in reverse order.
 */
#include "checktool/spatial/geo/Interrupt.h"

namespace checktool::spatial {

namespace {
thread_local StopScope* current = nullptr;
} // namespace

namespace detail {
thread_local std::size_t stopWork = 0;
} // namespace detail

StopScope::StopScope(std::function<bool()> poll) : m_poll(std::move(poll)), m_outer(current) {
    current = this;
}

StopScope::~StopScope() {
    current = m_outer;
}

void stopNow() {
    detail::stopWork = 0;
    if (current && current->m_poll && current->m_poll())
        throw Interrupted();
}

} // namespace checktool::spatial
