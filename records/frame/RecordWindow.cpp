/*
 * Builds the frame every record window shares and keeps it in step with its RecordFrame.
 * setupFrame lays out the toolbar, a splitter holding the display-field combo and the list view,
 * the tab widget and a four-label status bar. It then wires widget signals to the frame and frame
 * hooks back to the window. Each user action first goes through commitPendingEdits, and a refused
 * commit calls refresh to put the widgets back to the frame's state. refresh writes the frame's
 * state into the widgets with m_refreshing set, so the handlers ignore the signals it causes.
 */
#include "records/frame/RecordWindow.h"

#include "common/Host.h"
#include "common/ui/FindDialog.h"
#include "common/ui/Toolbar.h"
#include "platform/ui/Help.h"
#include "records/frame/ToolIcons.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace records::frame {

// Zero while no model is set.
int RecordListView::count() const {
    return model() ? model()->rowCount() : 0;
}

// -1 when the view has no current index.
int RecordListView::currentRow() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

// Reads through the model, so a row out of range gives an invalid index and an empty string.
QString RecordListView::itemText(int row) const {
    return model() ? model()->index(row, 0).data(Qt::DisplayRole).toString() : QString();
}

QString RecordListView::itemToolTip(int row) const {
    return model() ? model()->index(row, 0).data(Qt::ToolTipRole).toString() : QString();
}

RecordWindow::RecordWindow(QWidget* parent) : QWidget(parent) {}

void RecordWindow::setupFrame(RecordFrame& frame) {
    // m_frame must be set before buildToolbar, which reads m_frame->toolbar().
    m_frame = &frame;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(3, 3, 3, 0);
    outer->setSpacing(3);
    buildToolbar();
    outer->addWidget(m_tool);

    m_split = new QSplitter(Qt::Horizontal, this);
    m_split->setObjectName(QStringLiteral("TEMPPIC"));
    m_split->setHandleWidth(6);
    auto* left = new QWidget(m_split);
    auto* leftLay = new QVBoxLayout(left);
    leftLay->setContentsMargins(0, 0, 0, 0);
    m_combo2 = new QComboBox(left);
    m_combo2->setObjectName(QStringLiteral("Combo2"));
    // Items follow displayFields order, so the combo index is handed straight to Combo2_Click.
    for (const auto& f : frame.displayFields())
        m_combo2->addItem(f.caption);
    m_combo2->setCurrentIndex(0);
    leftLay->addWidget(m_combo2);
    // Pic3 is the whole left pane, combo and list together.
    m_pic3 = left;
    m_list = new RecordListView(left);
    m_list->setObjectName(QStringLiteral("REG_COMBO"));
    m_list->setModel(&frame.listModel());
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every entry has the same height: the view need not measure them all.
    m_list->setUniformItemSizes(true);
    leftLay->addWidget(m_list, 1);
    left->setMinimumWidth(100); // 1500 twips

    m_tabs = new QTabWidget(m_split);
    m_tabs->setObjectName(QStringLiteral("Tab1"));
    m_split->addWidget(left);
    m_split->addWidget(m_tabs);
    // Only the tab side takes extra width when the window grows; the list pane keeps its size.
    m_split->setStretchFactor(1, 1);
    m_split->setSizes({131, 600}); // 1965 twips for the list
    outer->addWidget(m_split, 1);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("reg_StaBar"));
    m_status->setSizeGripEnabled(false);
    // Slot 0 of m_panels stays null; panels 1 to 4 match statusPanel(i) in refresh. Panels 1 and 2
    // sit on the left, with 2 stretching, and 3 and 4 are permanent on the right.
    for (int i = 1; i <= 4; ++i) {
        m_panels[static_cast<size_t>(i)] = new QLabel(m_status);
        m_panels[static_cast<size_t>(i)]->setObjectName(QStringLiteral("Panel%1").arg(i));
        if (i <= 2)
            m_status->addWidget(m_panels[static_cast<size_t>(i)], i == 2 ? 1 : 0);
        else
            m_status->addPermanentWidget(m_panels[static_cast<size_t>(i)]);
        // Panels 3 and 4 are at least as wide as the text 0000-00-00 plus 8 pixels.
        if (i >= 3)
            m_panels[static_cast<size_t>(i)]->setMinimumWidth(
                m_panels[static_cast<size_t>(i)]->fontMetrics().horizontalAdvance(
                    QStringLiteral("0000-00-00")) +
                8);
    }
    outer->addWidget(m_status);

    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cur) {
                // refresh moving the selection emits this signal too; those calls are ignored.
                if (m_refreshing)
                    return;
                // On a refused commit, refresh moves the selection back to the frame's entry.
                if (!commitPendingEdits()) {
                    refresh();
                    return;
                }
                // -1 when nothing is current; the last row is the new-record entry.
                m_frame->selectEntry(cur.isValid() ? cur.row() : -1);
                // The view goes on selecting the clicked entry after this
                // signal; a selection the frame moved back (Cancel to the save
                // question) is put back once the click is through.
                QTimer::singleShot(0, this, [this]() { refresh(); });
            });
    connect(m_combo2, &QComboBox::currentIndexChanged, this, [this](int i) {
        // A negative index comes from an emptied combo and is ignored.
        if (m_refreshing || i < 0)
            return;
        if (!commitPendingEdits()) {
            refresh();
            return;
        }
        m_frame->Combo2_Click(i);
    });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int i) {
        // A newly chosen page is scrolled back to its top-left corner.
        if (auto* sa = qobject_cast<QScrollArea*>(m_tabs->widget(i)))
            sa->ensureVisible(0, 0);
    });
    hook(m_frame->onFirstTab, [this]() { selectTab(0); });
    // The find dialog reads the list model behind REG_COMBO.
    hook(m_frame->onFind, [this]() { return common::showFindDialog(this, m_list); });
    // Inside the main window the sub-window closes with it.
    hook(m_frame->onExit, [this]() {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });

    resize(647, 660); // 9700 x 9900 twips
}

RecordWindow::~RecordWindow() = default;

void RecordWindow::buildToolbar() {
    m_tool = new QToolBar(this);
    m_tool->setObjectName(QStringLiteral("Tool1"));
    m_tool->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_tool->setIconSize(QSize(24, 24));
    // A local copy of the button definitions, walked twice below.
    const std::vector<ToolDef> tools = m_frame->toolbar();
    QHash<QString, QIcon> images;
    for (const auto& t : tools) {
        // Both looks of each picture are registered, under the key and under the key with "A", the
        // naming recordToolIcon reads.
        images.insert(t.image, recordToolIcon(t.image));
        images.insert(t.image + QLatin1Char('A'), recordToolIcon(t.image + QLatin1Char('A')));
    }
    common::setToolImages(m_tool, images);
    for (const auto& t : tools) {
        // A separator goes in front of every button, the first one included.
        m_tool->addSeparator();
        auto* a = m_tool->addAction(t.caption);
        a->setObjectName(t.key);
        // The key is kept in data; toolButton and Tool1_ButtonClick both use it.
        a->setData(t.key);
        a->setToolTip(t.tip);
        a->setStatusTip(t.tip);
        common::setToolImageKey(m_tool, a, t.image);
        connect(a, &QAction::triggered, this, [this, a]() {
            if (!commitPendingEdits())
                return;
            // A greyed button still commits pending edits first and is then ignored.
            if (common::isToolUnavailable(a))
                return;
            m_frame->Tool1_ButtonClick(a->data().toString());
        });
    }
}

void RecordWindow::setHelpTopic(int topic) {
    setProperty(platform::ui::kHelpTopicProperty, topic);
}

void RecordWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Only the first show does this work; later shows return here.
    if (m_stripsBuilt)
        return;
    m_stripsBuilt = true;
    // A record window opens maximized inside the main window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        QTimer::singleShot(0, sub, [sub]() { sub->showMaximized(); });
    // The caption strips are placed over the buttons once they are laid out.
    layout()->activate();
    common::Init_ToolTexT(m_tool, this);
    // A strip covers its button's caption with the greyed one.
    for (int i = 1; i <= m_tool->actions().size(); ++i) {
        if (QLabel* strip = common::ToolTexT(this, i)) {
            strip->setAutoFillBackground(true);
            strip->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            QPalette pal = strip->palette();
            pal.setColor(QPalette::WindowText, QColor(140, 140, 140));
            strip->setPalette(pal);
            if (QWidget* b = m_tool->widgetForAction(m_tool->actions()[i - 1])) {
                const QPoint tl = b->mapTo(this, QPoint(0, 0));
                // A strip is one text line plus 2 pixels high, sits 2 pixels above the button's
                // bottom and is inset 1 pixel at each side. Example: a button at (40, 0), 60 by
                // 50, with a font 14 high gives h 16 and geometry (41, 32, 58, 16).
                const int h = b->fontMetrics().height() + 2;
                strip->setGeometry(tl.x() + 1, tl.y() + b->height() - h - 2, b->width() - 2, h);
            }
        }
    }
    // The SAVE look starts from the frame's saveActive.
    if (auto* save = toolButton(QStringLiteral("SAVE")))
        common::Set_ToolHot(this, m_tool, save, m_frame->saveActive());
}

// Linear search on the key stored in data; nullptr when no action carries it.
QAction* RecordWindow::toolButton(const QString& key) const {
    for (auto* a : m_tool->actions())
        if (a->data().toString() == key)
            return a;
    return nullptr;
}

QWidget* RecordWindow::addPage(const QString& caption, const QString& key, QWidget* page) {
    auto* sa = new QScrollArea(m_tabs);
    sa->setObjectName(QStringLiteral("Pic1_") + key);
    sa->setWidget(page);
    sa->setWidgetResizable(true);
    // The page key is kept on the scroll area as the tabKey property.
    sa->setProperty("tabKey", key);
    m_tabs->addTab(sa, caption);
    return sa;
}

void RecordWindow::selectTab(int index) {
    // Indexes outside the tabs are ignored.
    if (index >= 0 && index < m_tabs->count())
        m_tabs->setCurrentIndex(index);
}

void RecordWindow::setFocusOrder(std::initializer_list<QWidget*> order) {
    QWidget* before = nullptr;
    for (QWidget* w : order) {
        // Null entries are skipped without breaking the chain: {a, nullptr, b} links a straight to
        // b.
        if (!w)
            continue;
        if (before)
            QWidget::setTabOrder(before, w);
        before = w;
    }
}

void RecordWindow::makeBoxes(QWidget* page, std::span<QWidget*> boxes, FormFields fields,
                             const BoxEdits& edits) {
    for (size_t n = 0; n < boxes.size(); ++n) {
        const int i = static_cast<int>(n);
        // A box that fields does not describe gets the Line look.
        const FormField* f = fieldOfBox(fields, i);
        const unsigned look = f ? f->look : Line;
        QWidget* w = nullptr;
        if (look & Lines) {
            auto* t = new QPlainTextEdit(page);
            t->setFixedHeight(edits.linesHeight);
            // Tab moves on to the next field; a tab character in remarks
            // would be stored and helps nobody.
            t->setTabChangesFocus(true);
            // refresh writing the text also emits textChanged, so the store is skipped while
            // refreshing. The one-line box listens to textEdited, which user edits alone emit, so
            // it needs no such guard.
            connect(t, &QPlainTextEdit::textChanged, this, [this, t, i, store = edits.store]() {
                if (!m_refreshing)
                    store(i, t->toPlainText());
            });
            w = t;
        } else {
            auto* e = new QLineEdit(page);
            e->setReadOnly(look & ReadOnly);
            connect(e, &QLineEdit::textEdited, this,
                    [this, i, store = edits.store, again = edits.refreshOnType](const QString& s) {
                        store(i, s);
                        if (again)
                            refresh();
                    });
            connect(e, &QLineEdit::returnPressed, this, [this]() { focusNextPrevChild(true); });
            w = e;
        }
        w->setObjectName(QStringLiteral("p1DATA_%1").arg(i));
        if (look & Derived)
            w->setEnabled(false);
        if (look & Hidden)
            w->hide();
        boxes[n] = w;
    }
}

void RecordWindow::refresh() {
    // The earlier flag is restored at the end, so a refresh nested in another one does not clear
    // it too soon.
    const bool was = m_refreshing;
    m_refreshing = true;
    // The list itself follows the model; only the selection is mirrored,
    // the highlight included.
    const QModelIndex want =
        m_frame->listIndex() < 0 ? QModelIndex() : m_frame->listModel().index(m_frame->listIndex());
    auto* sel = m_list->selectionModel();
    // The selection is reset only if the current index or its highlight differs from the frame's,
    // or if a selection lingers when no entry is wanted.
    if (m_list->currentIndex() != want || (want.isValid() && !sel->isSelected(want)) ||
        (!want.isValid() && sel->hasSelection()))
        sel->setCurrentIndex(want, QItemSelectionModel::ClearAndSelect);
    if (m_combo2->currentIndex() != m_frame->displayField())
        m_combo2->setCurrentIndex(m_frame->displayField());
    for (int i = 1; i <= 4; ++i)
        m_panels[static_cast<size_t>(i)]->setText(m_frame->statusPanel(i));
    // Set_ToolHot runs only once the strips exist and when the button's unavailable state equals
    // saveActive, that is when the look is out of step.
    if (auto* save = toolButton(QStringLiteral("SAVE")))
        if (m_stripsBuilt && common::isToolUnavailable(save) == m_frame->saveActive())
            common::Set_ToolHot(this, m_tool, save, m_frame->saveActive());
    refreshFields();
    m_refreshing = was;
}

void RecordWindow::closeEvent(QCloseEvent* e) {
    // Once a close has gone through, later close events are accepted without asking again.
    if (m_closing) {
        e->accept();
        return;
    }
    // Both a refused commit and a refused Form_Unload keep the window open and restore the
    // widgets.
    if (!commitPendingEdits() || !m_frame->Form_Unload()) {
        refresh();
        e->ignore();
        return;
    }
    m_closing = true;
    // The window's own closing steps run before the host is asked for its bars.
    closed();
    common::Host::instance().requestBars(true);
    e->accept();
}

} // namespace records::frame
