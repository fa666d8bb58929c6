/*
 * Builds the shared picker dialog and runs its keyboard, filter and OK handling. The row model
 * holds every loaded row, and the filter model over it decides which rows the table shows from the
 * chooser position and the word box. refill() reapplies that filter, selects the first shown row
 * and updates the count. m_ready keeps the chooser and word-box signals from refilling until
 * setRows has run, and while reloadRows swaps rows. 确 认 reaches okPressed, which hands one row to
 * the subclass's take() and sets App().Dlg_Return to 1 only when take accepts it.
 */
#include "pickers/PickerDialog.h"

#include "common/AppState.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace pickers {

namespace {

using platform::ui::px;

} // namespace

// The filter model wraps the row model, so it must be built second; the header declares m_model
// before m_filter, which gives that initialisation order.
PickerDialog::PickerDialog(const PickerLook& look, std::vector<common::PickColumn> columns,
                           QWidget* parent)
    : QDialog(parent), m_model(new common::PickRowModel(std::move(columns), this)),
      m_filter(new common::PickFilterModel(m_model, this)) {
    // The look's search table decides what each chooser position searches, so look.chooser and
    // look.search must list positions in the same order.
    m_filter->setSearch(look.search);
    setWindowTitle(look.caption);
    setProperty(platform::ui::kHelpTopicProperty, look.helpTopic);
    setMinimumSize(px(look.minWidthTwips), px(6500));
    resize(px(look.widthTwips), px(look.heightTwips));
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->availableGeometry();
        // Centres the window across the free screen area and puts it a third of the way down. For
        // example, a 900x500 dialog on a 1920x1040 area at 0,0 lands at x=510, y=180.
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 3);
    }

    auto* v = m_body = new QVBoxLayout(this);
    m_filterLine = new QHBoxLayout;
    auto* frame = new QGroupBox(QStringLiteral(" 项目筛选 "), this);
    auto* f = new QHBoxLayout(frame);
    m_chooser = new QComboBox(frame);
    m_chooser->setObjectName(QStringLiteral("Combo2"));
    m_chooser->addItems(look.chooser);
    m_chooser->setMinimumWidth(px(1695));
    f->addWidget(m_chooser);
    f->addWidget(new QLabel(QStringLiteral("包含"), frame));
    m_words = new QLineEdit(frame);
    m_words->setObjectName(QStringLiteral("Text1"));
    m_words->setFont(QFont(QStringLiteral("宋体"), 10));
    m_words->setMinimumWidth(px(2715));
    f->addWidget(m_words, 1);
    m_filterLine->addWidget(frame);
    m_filterLine->addStretch(1);
    v->addLayout(m_filterLine);

    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("MEDFLEX"));
    m_view->setModel(m_filter);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list; the arrow keys move through its rows.
    m_view->setTabKeyNavigation(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(px(300));
    m_view->horizontalHeader()->setFixedHeight(px(300));
    m_view->horizontalHeader()->setStretchLastSection(false);
    QFont hf = m_view->horizontalHeader()->font();
    hf.setBold(true);
    m_view->horizontalHeader()->setFont(hf);
    // A width of 0 hides the column. Its value stays in the row record handed to take(), but is
    // never shown.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int w = m_model->columns()[size_t(c)].widthTwips;
        if (w == 0)
            m_view->setColumnHidden(c, true);
        else
            m_view->setColumnWidth(c, px(w));
    }
    v->addWidget(m_view, 1);

    auto* bottom = m_bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("项目总数:"), this));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("Label3"));
    QFont cf(QStringLiteral("宋体"), 10);
    cf.setBold(true);
    m_count->setFont(cf);
    bottom->addWidget(m_count);
    bottom->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("确 认"), this);
    auto* exit = m_exit = new QPushButton(QStringLiteral("退 出"), this);
    m_ok->setObjectName(QStringLiteral("Command1_0"));
    exit->setObjectName(QStringLiteral("Command1_1"));
    m_ok->setFixedSize(px(1000), px(330));
    exit->setFixedSize(px(1000), px(330));
    // Auto-default is off on both buttons, so Enter is left to keyPressEvent instead of pressing a
    // default button.
    m_ok->setAutoDefault(false);
    exit->setAutoDefault(false);
    bottom->addWidget(m_ok);
    bottom->addWidget(exit);
    v->addLayout(bottom);

    connect(m_ok, &QPushButton::clicked, this, [this]() { Command1_Click(0); });
    connect(exit, &QPushButton::clicked, this, [this]() { Command1_Click(1); });
    connect(m_view, &QTableView::doubleClicked, this, [this]() { listDoubleClicked(); });
    connect(m_chooser, &QComboBox::currentIndexChanged, this, [this](int pos) {
        // Ignored while m_ready is false, so filling the chooser and swapping rows cause no
        // refill.
        if (!m_ready)
            return;
        m_filter->setPosition(pos);
        m_words->clear();
        // The explicit refill covers the case where the words were already empty, because clear()
        // then changes no text and textChanged does not fire.
        m_words->setFocus();
        refill();
    });
    connect(m_words, &QLineEdit::textChanged, this, [this]() {
        if (m_ready)
            refill();
    });
    // Typing filters at once; Tab goes words, list, buttons, chooser.
    m_words->installEventFilter(this);
    m_view->installEventFilter(this);
    setTabOrder(m_words, m_view);
    setTabOrder(m_view, m_ok);
    setTabOrder(m_ok, exit);
    setTabOrder(exit, m_chooser);
    m_words->setFocus(Qt::OtherFocusReason);
    // Dlg_Return starts at 0, so closing the dialog any way other than a successful 确 认 reports
    // nothing chosen.
    common::App().Dlg_Return = 0;
}

// Acts only while the OK button is shown; a subclass that hides it makes Enter do nothing here.
void PickerDialog::enterPressed(QWidget*) {
    if (!m_ok->isHidden())
        Command1_Click(0);
}

void PickerDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter with Shift, Ctrl or Alt goes on to QDialog; the keypad flag alone is allowed, so
        // both Enter keys act the same.
        if (event->modifiers() & ~Qt::KeypadModifier)
            break;
        // A focused button does what a click does; elsewhere Enter is 确 认.
        if (auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget());
            b && isAncestorOf(b)) {
            b->click();
        } else {
            enterPressed(QApplication::focusWidget());
        }
        return;
    case Qt::Key_Escape:
        if (event->modifiers() != Qt::NoModifier)
            break;
        // Escape goes through 退 出, so Dlg_Return is reset to 0 before reject().
        Command1_Click(1);
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

bool PickerDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == m_words) {
        // The arrow keys of the word box move through the list's rows.
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The key is swallowed even when the list is empty, so the word box never handles
            // these keys itself.
            if (m_filter->rowCount() > 0)
                QCoreApplication::sendEvent(m_view, event);
            return true;
        default:
            break;
        }
    } else if (watched == m_view && key->modifiers() == Qt::NoModifier) {
        if (key->key() == Qt::Key_Space) {
            enterPressed(m_view);
            return true;
        }
        // Typing on the list goes on in the word box.
        const QString text = key->text();
        // Only printable, non-space characters move to the word box; Space was handled above, and
        // the other keys keep their list meaning.
        if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace()) {
            m_words->setFocus(Qt::OtherFocusReason);
            m_words->insert(text);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PickerDialog::setRows(std::vector<common::Pick_Row_Rec> rows) {
    // m_ready is false while the model changes, so no signal refills from half-loaded rows; the
    // single refill runs after it is set back.
    m_ready = false;
    m_model->setRows(std::move(rows));
    m_ready = true;
    refill();
}

void PickerDialog::reloadRows(std::vector<common::Pick_Row_Rec> rows, bool chooserToFirst,
                              bool clearWords) {
    m_ready = false;
    // Clearing with m_ready false does not trigger a refill; the refill at the end applies the
    // empty words.
    if (clearWords)
        m_words->clear();
    if (chooserToFirst) {
        // The chooser's slot is blocked by m_ready here, so the filter position is set directly to
        // match it.
        m_chooser->setCurrentIndex(0);
        m_filter->setPosition(0);
    }
    m_model->setRows(std::move(rows));
    m_ready = true;
    refill();
}

void PickerDialog::listDoubleClicked() {
    if (picksOnDoubleClick())
        Command1_Click(0);
}

void PickerDialog::refill() {
    m_filter->setBoxText(m_words->text());
    const int n = m_filter->rowCount();
    if (n > 0) {
        // ClearAndSelect drops any earlier selection, leaving only the first row selected, and
        // that passes okPressed's one-row check. With no rows, current and selection are left as
        // they were, and okPressed rejects the empty list.
        m_view->setCurrentIndex(m_filter->index(0, 1));
        m_view->selectionModel()->select(
            m_filter->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_count->setText(QString::number(n));
    refilled();
}

void PickerDialog::Command1_Click(int index) {
    auto& app = common::App();
    // Any index other than 0 acts as 退 出.
    if (index != 0) {
        app.Dlg_Return = 0;
        reject();
        return;
    }
    okPressed();
}

void PickerDialog::okPressed() {
    auto& app = common::App();
    const QModelIndex current = m_view->currentIndex();
    // An empty list is refused even when the view still holds a current index.
    if (!current.isValid() || m_filter->rowCount() == 0) {
        platform::ui::msgBox(QStringLiteral("必须选择一个项目..."), platform::ui::Icon::Warning,
                             QStringLiteral("提示"));
        return;
    }
    const QModelIndexList chosen = m_view->selectionModel()->selectedRows();
    // The selection must be empty or just the current row. For example, current row 2 with rows 2
    // and 5 selected gives two rows and the warning.
    if (chosen.size() > 1 || (chosen.size() == 1 && chosen.front().row() != current.row())) {
        platform::ui::msgBox(QStringLiteral("只能选择一个项目..."), platform::ui::Icon::Warning,
                             QStringLiteral("提示"));
        return;
    }
    // The view's row number is read through the filter model, so take() gets the shown row. A
    // false result keeps the dialog open with Dlg_Return left at 0.
    if (!take(m_filter->record(current.row())))
        return;
    app.Dlg_Return = 1;
    accept();
}

} // namespace pickers
