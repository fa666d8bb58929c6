// The check window's modal windows: the error catalogue (Err_Show), the error
// summary (Err_Totle) and the project finder (Proj_Find).
#pragma once

#include "checktool/data/CheckData.h"
#include "checktool/rules/PlanListing.h"
#include "checktool/ui/ResultModel.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace checktool {

// Error catalogue window; Command1[0] exports and Command1[1] closes.
class Err_Show : public QDialog {
    Q_OBJECT
public:
    Err_Show(const CheckData& data, QWidget* parent = nullptr);
    void Text1_Enter();
    void exportList();
    QTableView* MEDFLEX = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1[2] = {};

private:
    TextTableModel* m_model = nullptr;
};

// Error summary window; rows() returns the model's rows with the header as row 0.
class Err_Totle : public QDialog {
    Q_OBJECT
public:
    Err_Totle(const CheckData& data, const PlanLists& lists, QWidget* parent = nullptr);
    void exportSummary();
    QTableView* MEDFLEX = nullptr;
    QPushButton* Command1[2] = {};
    const std::vector<QStringList>& rows() const { return m_model->rows(); }

private:
    TextTableModel* m_model = nullptr;
};

// Project picker; m_texts holds the items and m_keys their Get_PYCode keys at the same indexes.
class Proj_Find : public QDialog {
    Q_OBJECT
public:
    Proj_Find(const QStringList& items, QWidget* parent = nullptr);
    void Fill_Find_List(const QString& text);
    void List1_DblClick();
    // Trimmed text of the double-clicked item; stays empty if none was double-clicked.
    QString Find_Item_Text;
    QLineEdit* NCCD = nullptr;
    QListWidget* List1 = nullptr;

private:
    QStringList m_texts;
    QStringList m_keys;
};

void showErrorList(QWidget* parent, const CheckData& data);
void showErrorSummary(QWidget* parent, const CheckData& data, const PlanLists& lists);
// The chosen item's text, trimmed; empty when nothing was chosen.
QString showProjectFinder(QWidget* parent, const QStringList& items);

} // namespace checktool
