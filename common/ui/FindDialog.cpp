/*
 * Lets the user pick one entry of a record list by typing keywords. showFindDialog builds
 * TABLE_ADD on the stack, and its first show runs Form_Load. Form_Load positions the dialog, reads
 * the list's texts through recordListTexts into FindItems and fills List1. Each edit of NCCD
 * filters again, storing with each hit its index into the loaded texts. A double click or Enter
 * copies that index to Find_Index and closes; Find_Index stays -1 when the dialog closes without a
 * choice.
 */
#include "common/ui/FindDialog.h"
#include "platform/ui/Twips.h"

#include "common/Pinyin.h"
#include "common/Runtime.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>

namespace common {


namespace {

// Twips at 15 per pixel.
using platform::ui::px;

constexpr int kMinSide = px(2500);
constexpr int kMaxWidth = px(5500);

} // namespace

void FindItems::load(const QStringList& listItems) {
    m_texts.clear();
    m_keys.clear();
    qsizetype n = listItems.size();
    // An empty list, or a single entry containing "...", loads nothing.
    if (n == 0 || (n == 1 && listItems[0].contains(QLatin1String("..."))))
        return;
    // Only a last entry holding "..." is dropped, so each kept index still equals its position in
    // the record list.
    if (listItems[n - 1].contains(QLatin1String("...")))
        --n;
    for (qsizetype i = 0; i < n; ++i) {
        m_texts << listItems[i];
        // The key from Get_PYCode is kept beside each text, so keywords can match either one.
        m_keys << Get_PYCode(listItems[i]);
    }
}

QList<int> FindItems::filter(const QString& text) const {
    QList<int> out;
    const int n = count();
    if (text.isEmpty()) {
        for (int i = 0; i < n; ++i)
            out << i;
        return out;
    }
    // Trim ASCII blanks and cut at every blank; an empty keyword matches all.
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    // Two spaces in a row give an empty word, which every record contains: "AB  CD" splits into
    // "AB", "" and "CD".
    const QStringList words = text.mid(b, e - b).toUpper().split(u' ');
    for (int i = 0; i < n; ++i) {
        const QString key = m_keys[i].toUpper();
        // Only the record's own text takes part: its position in the list is
        // kept aside, so digits typed never find records by their index.
        const QString txt = Trim(m_texts[i]).toUpper();
        bool all = true;
        for (const QString& w : words) {
            // Each word must occur in the key or in the trimmed text, both uppercased, so case is
            // ignored; one missing word rejects the record.
            if (!key.contains(w) && !txt.contains(w)) {
                all = false;
                break;
            }
        }
        if (all)
            out << i;
    }
    return out;
}

QStringList recordListTexts(const QWidget* list) {
    QStringList out;
    // List widgets, combo boxes and other item views (the first column of each row) are read; any
    // other widget, or null, gives an empty list.
    if (const auto* lw = qobject_cast<const QListWidget*>(list)) {
        for (int i = 0; i < lw->count(); ++i)
            out << lw->item(i)->text();
    } else if (const auto* cb = qobject_cast<const QComboBox*>(list)) {
        for (int i = 0; i < cb->count(); ++i)
            out << cb->itemText(i);
    } else if (const auto* view = qobject_cast<const QAbstractItemView*>(list)) {
        if (const QAbstractItemModel* m = view->model())
            for (int i = 0; i < m->rowCount(); ++i)
                out << m->index(i, 0).data().toString();
    }
    return out;
}

TABLE_ADD::TABLE_ADD(QWidget* findList, QWidget* findList2, QWidget* parent)
    : QDialog(parent), m_findList(findList), m_findList2(findList2) {
    setWindowTitle(QStringLiteral("查找项目"));
    setObjectName(QStringLiteral("TABLE_ADD"));
    NCCD = new QLineEdit(this);
    NCCD->setObjectName(QStringLiteral("NCCD"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    setMinimumSize(kMinSide, kMinSide);
    setMaximumWidth(kMaxWidth);
    resize(px(4000), px(5000));
    // The lambdas call the slots without passing on the signals' arguments.
    connect(NCCD, &QLineEdit::textChanged, this, [this] { NCCD_Change(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    // From the keyboard: Down or Enter in the box goes to the list, Enter
    // in the list takes its current project.
    NCCD->installEventFilter(this);
    List1->installEventFilter(this);
}

bool TABLE_ADD::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // With an empty list the key is not consumed and reaches the box as usual.
    if (watched == NCCD && (enter || key == Qt::Key_Down) && List1->count() > 0) {
        List1->setFocus();
        // A row is made current when none is selected, so a later Enter in the list has an item to
        // take.
        if (!List1->currentItem() || !List1->currentItem()->isSelected())
            List1->setCurrentRow(0);
        // Enter with a single hit takes it at once.
        if (enter && List1->count() == 1)
            List1_DblClick();
        return true;
    }
    if (watched == List1 && enter) {
        List1_DblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TABLE_ADD::showEvent(QShowEvent* e) {
    // m_loaded limits Form_Load to the first show.
    if (!m_loaded)
        Form_Load();
    QDialog::showEvent(e);
}

void TABLE_ADD::Form_Load() {
    m_loaded = true;
    if (const QScreen* s = screen())
        move(x(), std::max(0, (s->availableGeometry().height() - height()) / 3));
    if (m_findList) {
        // The right edge 50 twips inside the calling window's right edge;
        // at the window's left edge when that would leave the screen.
        const QPoint origin = m_findList->mapToGlobal(QPoint(0, 0));
        int left = origin.x() + m_findList->width() - width() - px(50);
        // When the right-aligned position would be negative, the calling window's left edge is
        // used instead, clamped at 0.
        if (left < 0)
            left = std::max(0, origin.x());
        move(left, y());
    }
    // Signals are blocked so that clearing the box does not filter before the items are loaded.
    NCCD->blockSignals(true);
    NCCD->clear();
    NCCD->blockSignals(false);
    Load_FindItems();
    Filter_Items(QString());
    // Reset so that a close without a choice returns -1.
    Find_Index = -1;
}

void TABLE_ADD::Load_FindItems() {
    m_items.load(recordListTexts(m_findList2));
}

void TABLE_ADD::Filter_Items(const QString& text) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    List1->clear();
    const QList<int> hits = m_items.filter(text);
    for (int i : hits) {
        auto* item = new QListWidgetItem(m_items.texts()[i], List1);
        // The index into the loaded texts travels with the item, because filtered rows no longer
        // sit at their original positions.
        item->setData(Qt::UserRole, i);
    }
    QApplication::restoreOverrideCursor();
    // The tooltip shows the number of hits of the current filter.
    List1->setToolTip(QString::number(hits.size()) + QStringLiteral("个项目"));
}

void TABLE_ADD::NCCD_Change() {
    Filter_Items(NCCD->text());
}

void TABLE_ADD::List1_DblClick() {
    QListWidgetItem* item = List1->currentItem();
    // A current item that is not selected is not taken.
    if (!item || !item->isSelected())
        return;
    Find_Index = item->data(Qt::UserRole).toInt();
    accept();
}

void TABLE_ADD::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    Form_Resize();
}

// The size limits are the dialog's minimum and maximum sizes; the box and
// the list follow its width, the list its height with a small margin below.
void TABLE_ADD::Form_Resize() {
    const int left = 0;
    const int w = width() - 2 * left;
    NCCD->setGeometry(left, px(60), w, px(315));
    const int top = px(420);
    // The height is clamped at 0 when the window is shorter than the list's top plus its bottom
    // margin.
    List1->setGeometry(left, top, w, std::max(0, height() - top - px(50)));
}

int showFindDialog(QWidget* window, QWidget* recordList) {
    // window serves both as parent and as the anchor for the position; recordList supplies the
    // texts.
    TABLE_ADD dlg(window, recordList, window);
    dlg.exec();
    // The index of the chosen text in the record list, or -1.
    return dlg.Find_Index;
}

} // namespace common
