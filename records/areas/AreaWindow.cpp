/*
 * Builds the parts both area windows share on top of the record window: the coordinate grid
 * widget, the sketch with its point-number check box, and the wiring to the area logic. A subclass
 * calls makeFlex and makeSketch while it builds its pages, then bindArea once they exist, because
 * the hooks and the edit command use m_flex and m_sketch. refreshArea brings the three widgets up
 * to date at the end of each refresh. The destructor removes the edit target that bindArea
 * registered.
 */
#include "records/areas/AreaWindow.h"

#include "common/AppState.h"
#include "common/CommandRegistry.h"
#include "common/Host.h"
#include "common/RecordHelpers.h"
#include "gridgraph/AreaFlex.h"
#include "platform/ui/Help.h"
#include "records/frame/GridSketch.h"

#include <QCheckBox>
#include <QTabWidget>

namespace records::areas {

namespace {

constexpr int kHelpTopic = 0; // no page of their own yet: the contents
constexpr int kFormKind = 5;  // Form_Open element of the area windows

} // namespace

AreaWindow::AreaWindow(AreaRecordLogic& logic, int editTarget, QWidget* parent)
    : RecordWindow(parent), m_area(logic), m_editTarget(editTarget) {}

gridgraph::area::AreaFlex* AreaWindow::makeFlex(QWidget* page) {
    m_flex = new gridgraph::area::AreaFlex(m_area.grid(), page);
    connect(m_flex, &gridgraph::area::AreaFlex::rightClicked, this, &AreaWindow::showEditMenu);
    return m_flex;
}

void AreaWindow::makeSketch(QWidget* page) {
    m_sketch = new frame::GridSketch(m_area.grid().grid(), page);
    m_checkNote = new QCheckBox(QStringLiteral("显示拐点号"), page);
    m_checkNote->setObjectName(QStringLiteral("CheckNote"));
    connect(m_checkNote, &QCheckBox::clicked, this,
            [this](bool on) { m_area.CheckNote_Click(on); });
}

void AreaWindow::bindArea() {
    // A logic change refreshes the window unless a refresh is already running, so a refresh that
    // itself changes the logic does not start another one.
    hook(m_area.onChanged, [this]() {
        if (!m_refreshing)
            refresh();
    });
    hook(m_area.onSketch, [this]() { m_sketch->update(); });
    hook(m_area.onHelp, [this]() { platform::ui::showHelp(kHelpTopic, this); });
    setHelpTopic(kHelpTopic);
    // Commands sent to this window's target number first move focus to the first tab, then pass
    // the command code to the grid widget.
    common::CommandRegistry::instance().registerEditTarget(m_editTarget, [this](int cmd) {
        Tab1()->setFocus();
        m_flex->runEditCommand(cmd);
    });

    common::Form_Open[kFormKind] = true;
    // The window cascades by the open-form count: with n = 2 it moves to (60, 34).
    const int n = common::Get_OpenFormNum();
    move(30 * n, 17 * n); // 450 x n, 250 x n twips
}

AreaWindow::~AreaWindow() {
    common::CommandRegistry::instance().unregisterEditTarget(m_editTarget);
}

void AreaWindow::refreshArea() {
    m_checkNote->setChecked(m_area.CheckNote);
    m_flex->refresh();
    m_sketch->update();
}

bool AreaWindow::commitPendingEdits() {
    bool ok = true;
    // Only an open cell editor can hold a pending edit; its text goes to the grid through
    // EDIT_FLEX_GRID inside the grid's guarded call, and a refusal there makes the commit return
    // false. With no editor open the result is true.
    if (m_area.grid().editorVisible())
        m_flex->guarded([&]() { ok = m_area.grid().EDIT_FLEX_GRID(); });
    return ok;
}

void AreaWindow::closed() {
    // Clears the slot that bindArea set, so the window no longer counts as open.
    common::Form_Open[kFormKind] = false;
}

void AreaWindow::showEditMenu(const QPoint& pos) {
    common::Host::instance().requestEditMenu(pos);
}

} // namespace records::areas
