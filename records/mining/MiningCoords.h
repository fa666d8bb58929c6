// The boundary of a mining right as its coordinate page holds it. The page
// (the coordinate grid control) is reached through two ports; without them
// (tests, benchmarks) the text set here stands for the grid's. A stored
// boundary is written back only when the user changed the grid: a text the
// grid could not read is never replaced by an empty one.
#pragma once

#include "records/rights/RightFields.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace records::mining {

class MiningCoords {
public:
    // ZB_String := text, then init_grid_graph.
    std::function<void(const QString&)> load;
    // ZB_String as the grid builds it now.
    std::function<QString()> read;
    // The grid's check before a save (values and ranges, with its message).
    std::function<bool()> check;

    // A new right: empty grid.
    void clear();
    // Puts a stored NA_AREA_COORDINATE on the page. False when a stored text
    // cannot be read: it is then kept as it is until the user enters a new one.
    bool show(const QVariant& stored);
    // The user changed the grid (ZBChanged), or typed a text (no grid).
    void markEdited() { m_boundary.edit(); }
    void setText(const QString& t);
    // The page's text has been stored: it is the right's boundary now.
    void stored();
    bool edited() const { return m_boundary.edited(); }
    bool unreadable() const { return m_boundary.unreadable(); }
    // The text the page shows now (the grid's when there is one).
    QString text() const;
    // An entered boundary goes through the grid's value and range rules
    // before it is stored; without a grid its text is read into rows and
    // given the value rule. False (after the message naming the row) refuses
    // the save. A stored boundary left as it was is not looked at.
    bool checkForSave() const;

    // The boundary a save writes (with its box): the page's text for a new
    // right or an edited boundary, the stored text when it was readable;
    // nothing, leaving the stored one, for a text that cannot be read.
    std::optional<QString> toWrite(bool adding) const;

private:
    QString m_text;
    rights::StoredBoundary m_boundary;
};

} // namespace records::mining
