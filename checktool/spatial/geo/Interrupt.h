// Stopping a long check from inside a record: while a StopScope lives on a
// thread, the long loops of the checks on that thread ask its poll now and
// then, and throw Interrupted when it answers true. Without a scope the
// loops run to their end as before.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>

namespace checktool::spatial {

class Interrupted : public std::exception {
public:
    const char* what() const noexcept override { return "check interrupted"; }
};

class StopScope {
public:
    // poll: true when the work is to stop; it may also let the window answer.
    explicit StopScope(std::function<bool()> poll);
    ~StopScope();
    StopScope(const StopScope&) = delete;
    StopScope& operator=(const StopScope&) = delete;

private:
    friend void stopNow();
    std::function<bool()> m_poll;
    StopScope* m_outer;
};

// Asks the poll of the innermost scope at once; throws Interrupted on a stop.
void stopNow();

namespace detail {
// Units of work since the last poll (one unit: about one segment test).
extern thread_local std::size_t stopWork;
inline constexpr std::size_t kStopEvery = 1u << 14;
} // namespace detail

// Counts the work of a long loop and polls after every few thousand units,
// a fraction of a millisecond apart.
inline void stopPoint(std::size_t work = 1) {
    detail::stopWork += work;
    if (detail::stopWork >= detail::kStopEvery)
        stopNow();
}

} // namespace checktool::spatial
