// The longitude/latitude grid widget (Area_Flex) with its cell editor
// (TxtEdit): a view on the cells of an AreaGridEditor that hands every key,
// click and focus change to it.
#pragma once

#include "gridgraph/AreaGridEditor.h"

#include <QLineEdit>
#include <QTableView>

namespace gridgraph {
class CellTableModel;
}

namespace gridgraph::area {

class AreaFlex;

class AreaFlexEditor : public QLineEdit {
    Q_OBJECT
public:
    explicit AreaFlexEditor(AreaFlex* grid);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    AreaFlex* m_grid;
};

class AreaFlex : public QTableView {
    Q_OBJECT
public:
    AreaFlex(AreaGridEditor& logic, QWidget* parent = nullptr);

    AreaGridEditor& logic() { return m_logic; }
    AreaFlexEditor* TxtEdit() const { return m_editor; }

    // Pushes the logic's cells, current cell and editor into the widget.
    void refresh();
    // The Edit menu's route: the grid receives the focus and runs the command.
    void runEditCommand(int cmd);

    // Called around calls into the logic, so that focus changes the logic
    // itself causes do not come back as events.
    template <class F> void guarded(F&& f) {
        const bool was = m_inLogic;
        m_inLogic = true;
        f();
        m_inLogic = was;
        refresh();
    }

    // The cell shown at view row r (grid row r + 1), column c.
    void setCurrentCell(int r, int c);
    QString cellText(int r, int c) const;

signals:
    void rightClicked(const QPoint& globalPos);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void placeEditor();
    void syncSelectionToLogic();

    AreaGridEditor& m_logic;
    gridgraph::CellTableModel* m_model;
    AreaFlexEditor* m_editor;
    bool m_inLogic = false;
    bool m_refreshing = false;
    int m_seenOpenings = 0; // the editor openings already shown
};

} // namespace gridgraph::area
