// What the check window does, without widgets: the lists, the run of all
// checks, the view options and filter, the project search, the summary test
// and the entry of a right for the overlap diagram.
#pragma once

#include "checktool/data/CheckData.h"
#include "checktool/rules/CheckContext.h"
#include "checktool/rules/PlanListing.h"
#include "overlap/CheckArea.h"

#include <QPoint>

#include <optional>

namespace checktool {

// Where the project finder opens: 1600 twips below the check window's top
// edge, its right side 50 twips inside the check window's inner width.
// Frame positions and inner widths in pixels.
QPoint projectFinderPos(const QPoint& checkFramePos, int checkInnerWidth, int finderInnerWidth);

class CheckWindowLogic {
public:
    CheckWindowLogic(CheckData& data, CheckContext ctx, SpatialChecker* spatial = nullptr);

    CheckData& data() { return m_data; }
    const CheckData& data() const { return m_data; }
    CheckContext& context() { return m_ctx; }
    PlanLists& lists() { return m_lists; }
    const PlanLists& lists() const { return m_lists; }
    ResultTable& table(int k) { return m_lists.results[k]; }
    const ResultTable& table(int k) const { return m_lists.results[k]; }
    void setSpatialChecker(SpatialChecker* s) { m_spatial = s; }

    // Lists the zoning and its rights (once, when the window loads).
    void load(ProgressSink* progress = nullptr);
    // Every check over every listed record, then the view refreshed. False
    // when the user stopped it (the records checked so far keep their
    // results). A record whose check fails throws RecordCheckError.
    bool runAllChecks(ProgressSink* progress = nullptr);
    bool checked() const { return m_checked; }

    // View options: shown text (codes or descriptions) and rows shown.
    enum class RowFilter { All = 3, ErrorsAndWarnings = 4, ErrorsOnly = 5 };
    bool showCodes() const { return m_showCodes; }
    RowFilter rowFilter() const { return m_filter; }
    // Popup item 0-8; true when the view changed (items 0-5 not ticked before).
    bool choosePopupItem(int index);
    bool popupTicked(int index) const;
    void refreshResultView();

    int currentTab() const { return m_curTab; }
    void setCurrentTab(int k) { m_curTab = k; }
    // Panel texts of the status bar.
    QString rowPanelText() const;
    QString tablePanelText() const;
    QString govPanelText() const;
    QString caption(const QString& version) const;

    // The first data row (hidden ones included) whose name ends the chosen
    // text; -1 when none.
    int findRow(const QString& chosenText) const;
    // Texts offered by the project finder: shown rows only.
    QStringList findItemTexts() const;
    // True when a record of any list has an error or a warning.
    bool hasFindings() const;
    // The right of a result row, for the overlap diagram (tables 1-4).
    std::optional<overlap::Check_Area_Rec> loadDiagramItem(int table, const QString& itemUid) const;
    // The proposed name of the report file.
    QString reportFileName() const;

private:
    CheckData& m_data;
    CheckContext m_ctx;
    SpatialChecker* m_spatial;
    PlanLists m_lists;
    bool m_showCodes = false;
    RowFilter m_filter = RowFilter::All;
    int m_curTab = 0;
    bool m_checked = false;
};

} // namespace checktool
