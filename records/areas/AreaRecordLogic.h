// What the two area windows share beyond the record frame: the boundary grid
// with its row text, the point-number switch, the sketch, and the way the
// boundary goes into and out of a row (NA_AREA_COORDINATE and its bounding
// box QT_LONGEAST_START ... QT_LATNORTH_END).
#pragma once

#include "gridgraph/AreaGridEditor.h"
#include "records/frame/FormFields.h"
#include "records/frame/RecordFrame.h"

#include <QString>

#include <array>
#include <functional>

namespace records::areas {

class AreaRecordLogic : public records::frame::RecordFrame {
public:
    // The frame's state under the names of the area windows, read-only: a
    // change goes through the frame (setModified, markEdited, selectEntry).
    const QString& Cur_Key() const { return currentKey; }
    bool Is_Modified() const { return m_modified; }

    gridgraph::area::AreaGridEditor& grid() { return m_grid; }
    QString Point_Text;
    bool CheckNote = true; // 显示拐点号
    void CheckNote_Click(bool checked);

    // Sets the grid up from Point_Text.
    void Init_para();
    // True while the shown record's stored boundary could not be read: the
    // grid is empty and a save keeps the stored text until a new boundary
    // is entered.
    bool boundaryUnread() const { return m_boundaryUnread && !m_boundaryEdited; }
    QString Put_XY_Area() const;
    static QString Get_XY_Area(QString& text);

    // Repaints the sketch.
    std::function<void()> onSketch;

protected:
    // formKind: the grid editor's window kind. An edit of the grid counts as
    // an edit of the record.
    explicit AreaRecordLogic(int formKind);

    // Writes the grid's boundary text and, when it has one, its bounding box
    // into rs. False when the row refused a value (after its message).
    bool putBoundary(platform::db::Recordset& rs) const;
    // Loads the boundary of the shown row (shownRow) into the grid and its
    // bounding box into Cur_Range; returns the box (east from, east to,
    // north from, north to; 0 where the row has none).
    std::array<double, 4> showBoundary();
    // The end of Show_Rec: sketch repainted, screen unmodified, the record's
    // name in the status bar.
    void shownRecord(const QString& name);

    // Tells the user that a boundary text cannot be shown.
    static void reportUnreadBoundary();

    gridgraph::area::AreaGridEditor m_grid;
    bool m_boundaryUnread = false;
    bool m_boundaryEdited = false;
};

} // namespace records::areas
