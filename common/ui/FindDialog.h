// The find dialog of the record lists ("查找项目"): a keyword box over the
// calling window's records; typing narrows the list to the records whose
// text or pinyin initials hold every blank-separated keyword; a double click
// hands the record's index in the caller's list back in Find_Index.
// The calling window and its list are the dialog's arguments.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace common {

// The search tables and the filter, without any widget.
class FindItems {
public:
    // Takes the record list's texts; the new-record entry ("..." in the
    // last item) is left out.
    void load(const QStringList& listItems);
    int count() const { return static_cast<int>(m_texts.size()); }
    const QStringList& texts() const { return m_texts; }
    const QStringList& keys() const { return m_keys; }
    // Indexes of the records matching every keyword of text, in order.
    QList<int> filter(const QString& text) const;

private:
    QStringList m_texts;
    QStringList m_keys;
};

// Texts of a record list widget (QListWidget, QComboBox or any item view).
QStringList recordListTexts(const QWidget* list);

class TABLE_ADD : public QDialog {
    Q_OBJECT
public:
    // findList: the calling window (places the dialog, may be null);
    // findList2: its record list, a QListWidget, QComboBox or item view.
    TABLE_ADD(QWidget* findList, QWidget* findList2, QWidget* parent = nullptr);

    void Form_Load();
    void Load_FindItems();
    void Filter_Items(const QString& text);
    void Fill_Find_List(const QString& text) { Filter_Items(text); }
    void NCCD_Change();
    void List1_DblClick();
    void Form_Resize();

    QLineEdit* NCCD = nullptr;
    QListWidget* List1 = nullptr;
    int Find_Index = -1; // the chosen record's index in the list; -1 without a choice
    const FindItems& items() const { return m_items; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_findList;
    QWidget* m_findList2;
    FindItems m_items;
    bool m_loaded = false;
};

// The caller's side: shows the dialog modally over the window's record list
// and returns the chosen index (-1 when nothing was chosen).
int showFindDialog(QWidget* window, QWidget* recordList);

} // namespace common
