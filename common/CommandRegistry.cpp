/*
 * Process-wide registry, with maps from menu keys to window factories and from Edit_Form_Kind to
 * edit targets, plus a list of close queries that is asked in registration order.
 */
#include "common/CommandRegistry.h"

#include <QObject>

#include <algorithm>

namespace common {

CommandRegistry& CommandRegistry::instance() {
    static CommandRegistry reg;
    return reg;
}

void CommandRegistry::registerWindow(const QString& key, WindowFactory factory) {
    // Registering a key again replaces its earlier factory.
    m_windows[key] = std::move(factory);
}

const WindowFactory* CommandRegistry::find(const QString& key) const {
    auto it = m_windows.find(key);
    // A stored but empty function counts as missing, the same as an absent key.
    return it == m_windows.end() || !it->second ? nullptr : &it->second;
}

void CommandRegistry::unregisterWindow(const QString& key) {
    m_windows.erase(key);
}

void CommandRegistry::registerEditTarget(int formKind, EditTarget target) {
    m_editTargets[formKind] = std::move(target);
}

void CommandRegistry::unregisterEditTarget(int formKind) {
    m_editTargets.erase(formKind);
}

const CommandRegistry::EditTarget* CommandRegistry::editTarget(int formKind) const {
    auto it = m_editTargets.find(formKind);
    return it == m_editTargets.end() || !it->second ? nullptr : &it->second;
}

void CommandRegistry::registerCloseQuery(QObject* owner, std::function<bool()> query) {
    // An entry with a null owner is never removed automatically.
    m_closeQueries.push_back({owner, std::move(query)});
    if (owner) {
        // Captures this; the registry is a function-local static, so it outlives every owner whose
        // destroyed signal can fire.
        QObject::connect(owner, &QObject::destroyed, [this, owner]() {
            std::erase_if(m_closeQueries,
                          [owner](const CloseQuery& q) { return q.owner == owner; });
        });
    }
}

bool CommandRegistry::queryCloseAll() const {
    // Copy: a query may close its window, which unregisters it.
    const auto queries = m_closeQueries;
    for (const auto& q : queries) {
        // An empty query counts as consent. The first false stops the round, and the queries after
        // it are not asked.
        if (q.query && !q.query())
            return false;
    }
    return true;
}

} // namespace common
