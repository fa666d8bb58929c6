// What windows of the lower libraries ask of the program's main window, and
// what the main window is told about the run: the current zoning, its
// toolbar and status bar while a record window is open, its status panels
// and its Edit menu as a grid's context menu. The main window listens; with
// no main window (tests, the other programs) the requests go nowhere.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

namespace common {

class Host : public QObject {
    Q_OBJECT
public:
    static Host& instance();

    // Sets Cur_FAQ_UID, Cur_Area_Name and Cur_Area_Type (all empty for an
    // empty key) and announces the change.
    void setCurrentZoning(const QString& key, const QString& name, const QString& type);

    void requestBars(bool visible) { emit barsRequested(visible); }
    void requestStatusPanel(int panel, const QString& text) {
        emit statusPanelRequested(panel, text);
    }
    void requestEditMenu(const QPoint& globalPos) { emit editMenuRequested(globalPos); }

signals:
    void currentZoningChanged();
    void barsRequested(bool visible);
    void statusPanelRequested(int panel, const QString& text);
    void editMenuRequested(const QPoint& globalPos);
};

} // namespace common
