// The one place where the windows of the libraries above the shell are hung
// onto the main window's commands. The record libraries (or the program's
// main()) register a factory per menu key; the main window decides how the
// window is shown (record window, modal dialog, ...) from the key. A key
// without a factory answers that its window is missing.
#pragma once

#include <QString>

#include <functional>
#include <map>
#include <vector>

class QObject;
class QWidget;

namespace common {

// Makes the window of one command. The widget is owned by the caller
// (deleted on close). May return nullptr when the window refuses to open.
using WindowFactory = std::function<QWidget*(QWidget* parent)>;

class CommandRegistry {
public:
    static CommandRegistry& instance();

    void registerWindow(const QString& key, WindowFactory factory);
    const WindowFactory* find(const QString& key) const;
    void unregisterWindow(const QString& key);

    // The Edit menu's target per Edit_Form_Kind (1 major areas, 2 zoning
    // areas, 3 existing and 5 planned exploration rights): the window moves
    // the focus onto its coordinate grid and runs the menu's command there
    // (1 append, 2 insert, 3 delete, 4 cut, 5 copy, 6 paste).
    using EditTarget = std::function<void(int cmd)>;
    void registerEditTarget(int formKind, EditTarget target);
    void unregisterEditTarget(int formKind);
    const EditTarget* editTarget(int formKind) const;

    // Asked before the main window closes, after the child windows have had
    // their say: an open window with unsaved changes returns false to keep
    // the program running. The owner's destruction removes the entry.
    void registerCloseQuery(QObject* owner, std::function<bool()> query);
    bool queryCloseAll() const;

    // Start-up steps of other subsystems (the map's layer table).
    void setInitMapLayers(std::function<void()> fn) { m_initMapLayers = std::move(fn); }
    void runInitMapLayers() const {
        if (m_initMapLayers)
            m_initMapLayers();
    }

private:
    std::map<QString, WindowFactory> m_windows;
    std::map<int, EditTarget> m_editTargets;
    struct CloseQuery {
        QObject* owner;
        std::function<bool()> query;
    };
    std::vector<CloseQuery> m_closeQueries;
    std::function<void()> m_initMapLayers;
};

} // namespace common
