// The form of the copy dialogs: the existing rights in a grid, a filter
// box, ticks in the column "选择", and the confirm and exit buttons. Each
// dialog hands in its logic and its looks.
#pragma once

#include "records/rights/CopySettedLogic.h"

#include <QDialog>

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace records::rights {

struct CopySettedLook {
    QString objectName;
    QString caption;
    QString okCaption;          // "确 定", "确 认"
    QString note;               // the three-line note beside the filter
    std::vector<int> widths;    // twips per column; the key's column is hidden
    std::vector<int> leftAlign; // columns aligned left, the others centred
};

class CopySettedDialog : public QDialog {
    Q_OBJECT
public:
    CopySettedDialog(std::unique_ptr<CopySettedLogic> logic, CopySettedLook look,
                     QWidget* parent = nullptr);
    ~CopySettedDialog() override;

    CopySettedLogic& copyLogic() { return *m_logic; }
    QTableWidget* MEDFLEX() const { return m_grid; }
    QLineEdit* Text1() const { return m_filter; }
    QPushButton* Command1(int i) const { return i == 0 ? m_ok : m_exit; }

    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitCodeColumns();

    std::unique_ptr<CopySettedLogic> m_logic;
    CopySettedLook m_look;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_filter = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_ticked = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_exit = nullptr;
    int m_pressRow = -1; // where a click or drag over the grid began
    int m_pressColumn = -1;
};

} // namespace records::rights
