// The picker dialog every list of this library follows: a filter frame
// (column chooser and word box), the list, the number of shown rows and
// 确 认 / 退 出. OK takes exactly one row over through take(); the row is
// handed over as a record, and the caller applies it.
#pragma once

#include "common/PickList.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QHBoxLayout;
class QVBoxLayout;

namespace pickers {

struct PickerLook {
    QString caption;
    int widthTwips = 14000, heightTwips = 8000;
    int minWidthTwips = 9000;
    QStringList chooser; // entries of Combo2, position = search texts
    common::SearchTable search = common::standardSearch();
    int helpTopic = 0; // the page F1 opens
};

class PickerDialog : public QDialog {
    Q_OBJECT
public:
    PickerDialog(const PickerLook& look, std::vector<common::PickColumn> columns,
                 QWidget* parent = nullptr);

    // Loads the rows and shows them all (call once, after construction).
    void setRows(std::vector<common::Pick_Row_Rec> rows);

    QComboBox* Combo2() const { return m_chooser; }
    QLineEdit* Text1() const { return m_words; }
    QTableView* MEDFLEX() const { return m_view; }
    QLabel* Label3() const { return m_count; }
    QPushButton* okButton() const { return m_ok; }
    common::PickFilterModel* shownRows() const { return m_filter; }

    // 确 认: checks that exactly one row is chosen, then take()s it.
    void Command1_Click(int index);

protected:
    // Takes the chosen row over; false keeps the dialog open.
    virtual bool take(const common::Pick_Row_Rec& row) = 0;
    // 确 认: by default the one-row checks, then take().
    virtual void okPressed();
    // A double click on the list: by default 确 认 when picksOnDoubleClick().
    virtual void listDoubleClicked();
    // After every refill of the list.
    virtual void refilled() {}
    // New rows of another source: the chooser back to its first entry and
    // the words emptied when asked; the words left are applied to the rows.
    void reloadRows(std::vector<common::Pick_Row_Rec> rows, bool chooserToFirst, bool clearWords);
    // The dialog's column of parts (filter line, list, bottom line) and the
    // bottom line (count, buttons).
    QVBoxLayout* body() const { return m_body; }
    QHBoxLayout* bottomLine() const { return m_bottom; }
    // Whether a double click picks (browse-only lists ignore it).
    virtual bool picksOnDoubleClick() const { return true; }
    // Enter (or Space on the list) with the focus in `from`, not a button:
    // 确 认 on the current row where the dialog has it.
    virtual void enterPressed(QWidget* from);
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QPushButton* exitButton() const { return m_exit; }
    // The line right of the filter frame, for a picker's notice.
    QHBoxLayout* filterLine() const { return m_filterLine; }

private:
    void refill();

    common::PickRowModel* m_model;
    common::PickFilterModel* m_filter;
    QComboBox* m_chooser = nullptr;
    QLineEdit* m_words = nullptr;
    QTableView* m_view = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_exit = nullptr;
    QHBoxLayout* m_filterLine = nullptr;
    QVBoxLayout* m_body = nullptr;
    QHBoxLayout* m_bottom = nullptr;
    bool m_ready = false;
};

} // namespace pickers
