// How a window and its logic live together. The logic is held in a base
// listed before the widget base, so it is built before the window's widgets
// and destroyed after them: no view that reads it outlives it, in whatever
// order the children go. The hooks the window sets on the logic are cut
// when the window goes, before its children do, so nothing the children do
// on their way out reaches a window that is half gone.
//
//     class Frm_X : public common::LogicFirst<Frm_XLogic, frame::RecordWindow>, ... {
//         // m_logic is the logic; hook(m_logic.onChanged, [this] { refresh(); });
//     };
//
// (The widget base stays the first base the meta-object compiler sees.)
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace common {

template <class Logic> struct LogicHolder {
    Logic m_logic;
};

// Passed first to LogicFirst when the widget base takes the logic as its
// first argument.
struct PassLogic {};
inline constexpr PassLogic passLogic{};

// Widget (a widget class) over its logic.
template <class Logic, class Widget>
class LogicFirst : protected LogicHolder<Logic>, public Widget {
protected:
    using LogicHolder<Logic>::m_logic;

    template <class... A> explicit LogicFirst(A&&... a) : Widget(std::forward<A>(a)...) {}
    template <class... A>
    explicit LogicFirst(PassLogic, A&&... a)
        : Widget(LogicHolder<Logic>::m_logic, std::forward<A>(a)...) {}
};

// The hooks a window set on its logic; they are emptied when the set goes.
// A member of the window class, so it goes before the widget base deletes
// the children.
class HookSet {
public:
    HookSet() = default;
    HookSet(const HookSet&) = delete;
    HookSet& operator=(const HookSet&) = delete;
    ~HookSet() {
        for (auto& cut : m_cuts)
            cut();
    }

    template <class Sig, class F> void set(std::function<Sig>& hook, F&& f) {
        hook = std::forward<F>(f);
        m_cuts.push_back([&hook]() { hook = nullptr; });
    }

private:
    std::vector<std::function<void()>> m_cuts;
};

} // namespace common
