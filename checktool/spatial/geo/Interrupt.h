// Stopping a long check from inside a record: the long loops of the checks
// count their work on the Work_Stop handed to them and ask its poll now and
// then; it throws Interrupted when the poll answers true. Without one the
// loops run to their end.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>

namespace checktool::spatial {

class Interrupted : public std::exception {
public:
    const char* what() const noexcept override { return "check interrupted"; }
};

class Work_Stop {
public:
    // poll: true when the work is to stop; it may also let the window answer.
    explicit Work_Stop(std::function<bool()> poll) : m_poll(std::move(poll)) {}

    // Counts units of work (one: about one segment test) and polls after
    // every few thousand, a fraction of a millisecond apart.
    void point(std::size_t work) {
        m_work += work;
        if (m_work >= kEvery)
            pollNow();
    }
    // Asks the poll at once; throws Interrupted on a stop.
    void pollNow() {
        m_work = 0;
        if (m_poll && m_poll())
            throw Interrupted();
    }

private:
    static constexpr std::size_t kEvery = std::size_t(1) << 14;
    std::function<bool()> m_poll;
    std::size_t m_work = 0;
};

// A stop point of a loop that may run without a Work_Stop.
inline void stopPoint(Work_Stop* stop, std::size_t work) {
    if (stop)
        stop->point(work);
}

} // namespace checktool::spatial
