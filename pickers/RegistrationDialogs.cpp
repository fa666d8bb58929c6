/*
 * Builds the two registration dialogs on top of PickerDialog. RegisteredPicker lists one source's
 * rights and hands the right built by registeredRight to its apply callback. RegistrationImport
 * lists the candidates whose box meets the current zoning's box and lets the user collect rows
 * into a second list by double click, Enter or context menu. On 确 认 it imports them through
 * importRights under a progress window, then reloads its caller and closes. Both switch between
 * the registered and archive sources with SourceOptions; on a database error they show a box and
 * go on with an empty list.
 */
#include "pickers/RegistrationDialogs.h"

#include "common/AppState.h"
#include "pickers/registration/RegistrationSource.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace pickers {

using platform::ui::Icon;
using platform::ui::px;

// Two radio buttons: index 0 is the registered source and index 1 the archive. The first starts
// checked, matching the registered load that both dialogs make first.
class SourceOptions : public QGroupBox {
public:
    explicit SourceOptions(QWidget* parent) : QGroupBox(parent) {
        setObjectName(QStringLiteral("Frame1_1"));
        auto* h = new QHBoxLayout(this);
        const char* captions[] = {"登记项目", "历史档案项目"};
        for (int i = 0; i < 2; ++i) {
            options[i] = new QRadioButton(QString::fromUtf8(captions[i]), this);
            options[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
            h->addWidget(options[i]);
        }
        options[0]->setChecked(true);
    }
    QRadioButton* options[2] = {};
};

namespace {

void showDbError(const platform::db::DbError& e, QWidget* parent) {
    platform::ui::msgBox(e.error().boxText(), Icon::Critical, QStringLiteral("Error"),
                         platform::ui::Buttons::Ok, parent);
}

// Tab from the chooser on to the source options, which stand right of it.
void orderSourceOptions(PickerDialog* dlg, SourceOptions* sources) {
    // Without this chain the radio buttons would follow the order in which they were created,
    // after the other controls.
    QWidget::setTabOrder(dlg->Combo2(), sources->options[0]);
    QWidget::setTabOrder(sources->options[0], sources->options[1]);
    QWidget::setTabOrder(sources->options[1], dlg->Text1());
}

PickerLook pickerLook(Registration which) {
    PickerLook look;
    look.caption = QStringLiteral("项目选择");
    look.widthTwips = 12000;
    look.heightTwips = 8000;
    look.minWidthTwips = 9000;
    look.chooser = registeredChooser(which);
    look.search = registeredSearch(which);
    look.helpTopic = which == Registration::Mining ? 5344 : 5345;
    return look;
}

// Unlike pickerLook it sets no search table, and it gets a larger window.
PickerLook importLook(Registration which) {
    PickerLook look;
    look.caption = QStringLiteral("项目选择");
    look.widthTwips = 13000;
    look.heightTwips = 10000;
    look.minWidthTwips = 9000;
    look.chooser = importChooser(which);
    look.helpTopic = which == Registration::Mining ? 5346 : 5347;
    return look;
}

// Rows and heads of a list as the pickers lay them out.
void layOutList(QTableView* view, const std::vector<common::PickColumn>& columns) {
    // Column c of the view takes columns[c], so the list must follow the model's column order. A
    // width of 0 hides the column; other widths go from twips to pixels through px.
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTabKeyNavigation(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(px(300));
    view->horizontalHeader()->setFixedHeight(px(300));
    QFont hf = view->horizontalHeader()->font();
    hf.setBold(true);
    view->horizontalHeader()->setFont(hf);
    for (int c = 0; c < int(columns.size()); ++c) {
        const int w = columns[size_t(c)].widthTwips;
        if (w == 0)
            view->setColumnHidden(c, true);
        else
            view->setColumnWidth(c, px(w));
    }
}

} // namespace

// ---- the right pickers ----

RegisteredPicker::RegisteredPicker(Registration which, RegistrationAccessPtr access,
                                   std::function<void(const common::RegisteredRight&)> apply,
                                   QWidget* parent)
    : PickerDialog(pickerLook(which), registeredColumns(which), parent), m_which(which),
      m_access(std::move(access)), m_apply(std::move(apply)) {
    setObjectName(which == Registration::Mining ? QStringLiteral("ID_SELECT_CK")
                                                : QStringLiteral("ID_SELECT_TK"));
    m_sources = new SourceOptions(this);
    // Placed at position 1 of the filter line, right after the chooser.
    filterLine()->insertWidget(1, m_sources);
    for (int i = 0; i < 2; ++i)
        connect(m_sources->options[i], &QRadioButton::clicked, this,
                [this, i]() { Option1_Click(i); });
    orderSourceOptions(this, m_sources);
    // The first load leaves the chooser alone; a click on a source reloads with the chooser set
    // back to its first entry.
    load(RegSource::Registered, false);
    // The window that asked stays usable; nobody reads the result.
    common::App().Dlg_Return = 1;
}

QRadioButton* RegisteredPicker::Option1(int index) const {
    // Any index other than 0 maps to the archive button.
    return m_sources->options[index == 0 ? 0 : 1];
}

void RegisteredPicker::Option1_Click(int index) {
    Option1(index)->setChecked(true);
    load(index == 0 ? RegSource::Registered : RegSource::Archive, true);
}

void RegisteredPicker::load(RegSource source, bool chooserToFirst) {
    std::vector<common::Pick_Row_Rec> rows;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // On a database error, rows stays empty and the list is cleared. The cursor is restored while
    // the box shows, then set back to waiting so the final restore stays balanced.
    try {
        rows = loadRegisteredRows(*m_access, m_which, source);
    } catch (const platform::db::DbError& e) {
        QApplication::restoreOverrideCursor();
        showDbError(e, this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    reloadRows(std::move(rows), chooserToFirst, false);
    QApplication::restoreOverrideCursor();
}

bool RegisteredPicker::take(const common::Pick_Row_Rec& row) {
    // A row without a name closes the picker without writing.
    if (const auto right = registeredRight(m_which, row); right && m_apply)
        m_apply(*right);
    return true;
}

// ---- the import dialogs ----

RegistrationImport::RegistrationImport(Registration which, RegistrationAccessPtr access,
                                       platform::db::ConnectionPtr plan, QString faqUid,
                                       std::function<void()> reload, QWidget* parent)
    : PickerDialog(importLook(which), importColumns(which), parent), m_which(which),
      m_access(std::move(access)), m_plan(std::move(plan)), m_faqUid(std::move(faqUid)),
      m_reload(std::move(reload)) {
    setObjectName(which == Registration::Mining ? QStringLiteral("ID_SELECT_CKImport")
                                                : QStringLiteral("ID_SELECT_TKImport"));
    auto* title = new QLabel(importTitle(which), this);
    QFont tf = title->font();
    tf.setPointSize(tf.pointSize() + 4);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    // The title and the note go above everything else in the body, at positions 0 and 1.
    body()->insertWidget(0, title);
    auto* note = new QLabel(importNote(which), this);
    note->setWordWrap(true);
    body()->insertWidget(1, note);

    m_sources = new SourceOptions(this);
    filterLine()->insertWidget(1, m_sources);
    for (int i = 0; i < 2; ++i)
        connect(m_sources->options[i], &QRadioButton::clicked, this,
                [this, i]() { Option1_Click(i); });

    MEDFLEX()->setToolTip(QStringLiteral("项目列表"));
    MEDFLEX()->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click on the candidates opens the menu with only 选中 usable; on the collected list,
    // only 删除.
    connect(MEDFLEX(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup(true, at); });

    m_collected = new CollectedModel(which, this);
    m_collectedView = new QTableView(this);
    m_collectedView->setObjectName(QStringLiteral("MEDSFLEX"));
    m_collectedView->setModel(m_collected);
    layOutList(m_collectedView, importColumns(which));
    m_collectedView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_collectedView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup(false, at); });
    connect(m_collectedView, &QTableView::doubleClicked, this, [this]() { MEDSFLEX_DblClick(); });
    // Only the mining import moves a row to the top on right click, so only it installs the
    // filter.
    if (which == Registration::Mining) {
        m_collectedView->setToolTip(QStringLiteral("右键点击指定项目，可将该项目移到首行"));
        m_collectedView->viewport()->installEventFilter(this);
    }
    // Three fifths of the height to the candidates, two to the collected rows.
    const int listAt = body()->indexOf(MEDFLEX());
    body()->setStretch(listAt, 3);
    // The collected list sits directly under the candidates.
    body()->insertWidget(listAt + 1, m_collectedView, 2);
    setTabOrder(MEDFLEX(), m_collectedView);
    setTabOrder(m_collectedView, okButton());
    orderSourceOptions(this, m_sources);

    auto* label = new QLabel(QStringLiteral("选中项目数:"), this);
    m_collectedCount = new QLabel(QStringLiteral("0"), this);
    m_collectedCount->setObjectName(QStringLiteral("Label3_1"));
    m_collectedCount->setFont(Label3()->font());
    // Each insertion shifts the ones after it, so this order puts the spacing, the label and the
    // count at positions 2, 3 and 4.
    bottomLine()->insertSpacing(2, px(600));
    bottomLine()->insertWidget(3, label);
    bottomLine()->insertWidget(4, m_collectedCount);

    load(RegSource::Registered);
    // Stays 0 unless something else sets it.
    common::App().Dlg_Return = 0;
}

QRadioButton* RegistrationImport::Option1(int index) const {
    return m_sources->options[index == 0 ? 0 : 1];
}

void RegistrationImport::load(RegSource source) {
    std::vector<common::Pick_Row_Rec> rows;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        ZoningBox box;
        // Without a plan connection the box keeps its zero defaults. Otherwise west/east become
        // the east range and south/north the north range.
        if (m_plan) {
            const registration::Box b = registration::zoningBox(*m_plan, m_faqUid);
            box = {b.west, b.east, b.south, b.north};
        }
        rows = loadCandidates(*m_access, m_which, source, box);
        if (m_which == Registration::Exploration)
            m_authority = m_access->authority();
    } catch (const platform::db::DbError& e) {
        QApplication::restoreOverrideCursor();
        showDbError(e, this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Set even after an error, so it always names the source last asked for, which Option1_Click
    // compares against.
    m_source = source;
    reloadRows(std::move(rows), false, true);
    QApplication::restoreOverrideCursor();
}

void RegistrationImport::Option1_Click(int index) {
    Option1(index)->setChecked(true);
    const RegSource source = index == 0 ? RegSource::Registered : RegSource::Archive;
    // Clicking the source already loaded does nothing, unlike RegisteredPicker, which always
    // reloads.
    if (source != m_source)
        load(source);
}

void RegistrationImport::refilled() {
    countCollected();
}

void RegistrationImport::countCollected() {
    // Also guards the case where the count label has not been built yet.
    if (m_collectedCount)
        m_collectedCount->setText(QString::number(m_collected->rowCount()));
}

// Returns the lowest and highest selected rows, or {-1,-1} when none is selected. Rows 2 and 5
// selected give {2,5}, and callers then take rows 2 to 5.
std::pair<int, int> RegistrationImport::selectedSpan(QTableView* view) const {
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return {-1, -1};
    int first = rows.front().row(), last = first;
    for (const QModelIndex& i : rows) {
        first = std::min(first, i.row());
        last = std::max(last, i.row());
    }
    return {first, last};
}

void RegistrationImport::listDoubleClicked() {
    const QModelIndex current = MEDFLEX()->currentIndex();
    // Nothing is collected when the collected list is full, the candidates are empty or there is
    // no current row.
    if (m_collected->isFull() || shownRows()->rowCount() == 0 || !current.isValid())
        return;
    // The one-based position of the row in the shown list goes with it; the count is updated only
    // when the row was added.
    if (m_collected->addByDoubleClick(shownRows()->record(current.row()), m_source,
                                      current.row() + 1))
        countCollected();
}

void RegistrationImport::enterPressed(QWidget* from) {
    // On the candidates Enter collects the current row, as a double click;
    // elsewhere it is 确 认, which imports the collected rows.
    if (from == Text1() || from == MEDFLEX())
        listDoubleClicked();
    else
        Command1_Click(0);
}

void RegistrationImport::SELXM_Click() {
    const auto [first, last] = selectedSpan(MEDFLEX());
    // Each row of the span is taken from the shown list, so the filter in force decides which
    // records a row number means.
    if (m_collected->isFull() || shownRows()->rowCount() == 0 || first < 0)
        return;
    std::vector<common::Pick_Row_Rec> rows;
    for (int r = first; r <= last; ++r)
        rows.push_back(shownRows()->record(r));
    m_collected->addSelected(rows, m_source);
    countCollected();
}

void RegistrationImport::DELXM_Click() {
    const auto [first, last] = selectedSpan(m_collectedView);
    if (first < 0)
        return;
    // Drops the whole span, including unselected rows between the first and last selected ones.
    m_collected->dropRows(first, last);
    countCollected();
}

void RegistrationImport::MEDSFLEX_DblClick() {
    const QModelIndex current = m_collectedView->currentIndex();
    if (m_collected->rowCount() == 0 || !current.isValid())
        return;
    m_collected->dropRows(current.row(), current.row());
    countCollected();
}

void RegistrationImport::moveToFirst(int row) {
    m_collected->moveToFirst(row);
}

bool RegistrationImport::eventFilter(QObject* watched, QEvent* event) {
    // The base dialog watches its word box and list from before this list exists.
    if (m_collectedView && watched == m_collectedView->viewport() &&
        event->type() == QEvent::MouseButtonPress) {
        const auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton) {
            const QModelIndex at = m_collectedView->indexAt(me->position().toPoint());
            // Row 0 is left alone. Any other row moves to the top and is selected there, and the
            // event still goes on to the base filter.
            if (at.isValid() && at.row() > 0) {
                moveToFirst(at.row());
                m_collectedView->selectRow(0);
            }
        }
    }
    return PickerDialog::eventFilter(watched, event);
}

void RegistrationImport::popup(bool candidates, const QPoint& at) {
    QTableView* view = candidates ? MEDFLEX() : m_collectedView;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("POPMENU"));
    QAction* sel = menu.addAction(QStringLiteral("选中"));
    QAction* del = menu.addAction(QStringLiteral("删除"));
    sel->setObjectName(QStringLiteral("SELXM"));
    del->setObjectName(QStringLiteral("DELXM"));
    // Each action is usable only on its own list and only with a selection.
    const bool rows = selectedSpan(view).first >= 0;
    sel->setEnabled(candidates && rows);
    del->setEnabled(!candidates && rows);
    QAction* chosen = menu.exec(view->viewport()->mapToGlobal(at));
    if (chosen == sel)
        SELXM_Click();
    else if (chosen == del)
        DELXM_Click();
}

void RegistrationImport::okPressed() {
    // With nothing collected, a warning is shown and the dialog stays open.
    if (m_collected->rowCount() == 0) {
        platform::ui::msgBox(QStringLiteral("至少选择一个项目..."), Icon::Warning,
                             QStringLiteral("提示"), platform::ui::Buttons::Ok, this);
        return;
    }
    const std::vector<PickedKey> picked = m_collected->picked();
    // The range starts at the number of picked rows. The callback widens it if importRights
    // reports another total, and returning false from it cancels.
    QProgressDialog progress(QStringLiteral("正在导入所选项目..."), QStringLiteral("取消"), 0,
                             int(picked.size()), this);
    progress.setWindowTitle(QStringLiteral("导入"));
    progress.setWindowModality(Qt::WindowModal);
    // The progress window appears only for imports that last longer than 400 ms.
    progress.setMinimumDuration(400);
    ImportOutcome outcome;
    try {
        outcome = m_access->importRights(m_which, picked, m_authority, [&](int done, int total) {
            if (progress.maximum() != total)
                progress.setMaximum(total);
            progress.setValue(done);
            return !progress.wasCanceled();
        });
    } catch (const platform::db::DbError& e) {
        progress.reset();
        // One transaction: nothing of the import stays; the dialog stays open.
        showDbError(e, this);
        return;
    }
    progress.reset();
    // importMessage explains why nothing was done; the dialog stays open.
    if (!outcome.notDone.isEmpty()) {
        // The collected rows stay, to be imported once the link is back.
        platform::ui::msgBox(importMessage(outcome), Icon::Warning, QStringLiteral("提示"),
                             platform::ui::Buttons::Ok, this);
        return;
    }
    // Refusals are shown one by one only after a finished import. After a cancel only the summary
    // box is shown, and the dialog stays open with its collected rows and without reloading.
    if (!outcome.cancelled)
        for (const QString& text : outcome.refused)
            platform::ui::msgBox(text, Icon::Information, QStringLiteral("提示"),
                                 platform::ui::Buttons::Ok, this);
    platform::ui::msgBox(importMessage(outcome), Icon::Information, QStringLiteral("提示"),
                         platform::ui::Buttons::Ok, this);
    if (outcome.cancelled)
        return;
    if (m_reload)
        m_reload();
    // Reached only after a completed import: the caller reloads first, then the dialog closes as
    // accepted.
    accept();
}

} // namespace pickers
