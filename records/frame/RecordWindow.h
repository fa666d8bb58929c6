// The widgets every record window shares around its pages: the toolbar
// Tool1 with the window's buttons, the record list REG_COMBO under the
// display-field box Combo2 with a splitter, the tab strip Tab1 over pages
// that scroll inside a viewport, and the status bar reg_StaBar. It binds them
// to a RecordFrame; a window adds its pages and refreshes its own fields.
#pragma once

#include "common/LogicHolder.h"
#include "records/frame/FormFields.h"
#include "records/frame/RecordFrame.h"

#include <QListView>
#include <QWidget>

#include <array>
#include <functional>
#include <initializer_list>
#include <span>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolBar;

namespace records::frame {

// The record list: a view on the frame's list model.
class RecordListView : public QListView {
    Q_OBJECT
public:
    using QListView::QListView;
    int count() const;
    int currentRow() const;
    QString itemText(int row) const;
    QString itemToolTip(int row) const;
};

class RecordWindow : public QWidget {
    Q_OBJECT
public:
    explicit RecordWindow(QWidget* parent = nullptr);
    ~RecordWindow() override;

    QToolBar* Tool1() const { return m_tool; }
    QAction* toolButton(const QString& key) const;
    QComboBox* Combo2() const { return m_combo2; }
    RecordListView* REG_COMBO() const { return m_list; }
    QTabWidget* Tab1() const { return m_tabs; }
    QStatusBar* reg_StaBar() const { return m_status; }
    QWidget* Pic3() const { return m_pic3; }

    // Adds a tab whose page (of the given starting size) scrolls in its viewport.
    QWidget* addPage(const QString& caption, const QString& key, QWidget* page);
    void selectTab(int index);
    // Tab and Enter go through the fields in this order (hidden and
    // disabled ones are passed over when the keys are used).
    static void setFocusOrder(std::initializer_list<QWidget*> order);

    // Pushes the frame's list, status and SAVE look into the widgets, then
    // calls refreshFields().
    void refresh();

protected:
    // Builds the shared widgets over the window's logic; the derived window
    // calls it first in its constructor (its logic is held before this base:
    // common::LogicFirst).
    void setupFrame(RecordFrame& frame);
    // The help page F1 opens while the window has the focus.
    void setHelpTopic(int topic);
    virtual void refreshFields() {}

    // Sets a hook of the logic for as long as the window stands: it is cut
    // when the window goes, before the children do.
    template <class Sig, class F> void hook(std::function<Sig>& h, F&& f) {
        m_hooks.set(h, std::forward<F>(f));
    }

    // How the text typed into a box reaches the logic.
    struct BoxEdits {
        std::function<void(int box, const QString& text)> store;
        bool refreshOnType = true; // a value typed into a one-line box refreshes the form
        int linesHeight = 72;      // the height of a several-line box
    };
    // Makes the boxes p1DATA_0 … on page in box order, which is their focus
    // order, as fields describes them (a box it leaves out is a one-line
    // box). Enter in a one-line box moves on to the next box.
    void makeBoxes(QWidget* page, std::span<QWidget*> boxes, FormFields fields,
                   const BoxEdits& edits);
    // Commits a value still open in a cell editor before the record is
    // saved, left or closed; false when the value was refused.
    virtual bool commitPendingEdits() { return true; }
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // The window's own closing steps after the frame allowed the close.
    virtual void closed() {}
    bool m_refreshing = false;

private:
    void buildToolbar();

    RecordFrame* m_frame = nullptr;
    QToolBar* m_tool = nullptr;
    QComboBox* m_combo2 = nullptr;
    RecordListView* m_list = nullptr;
    QTabWidget* m_tabs = nullptr;
    QStatusBar* m_status = nullptr;
    QWidget* m_pic3 = nullptr;
    QSplitter* m_split = nullptr;
    std::array<QLabel*, 5> m_panels{};
    bool m_closing = false;
    bool m_stripsBuilt = false;
    common::HookSet m_hooks; // a member: cut before the widget base deletes the children
};

} // namespace records::frame
