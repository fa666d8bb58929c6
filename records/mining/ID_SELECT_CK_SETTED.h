// The dialog "已设采矿权项目选择": the zoning's existing mining rights in a
// grid, a filter box, ticks in the column "选择", and 确 定 / 退 出.
#pragma once

#include "records/mining/CopySettedLogic.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace records::mining {

class ID_SELECT_CK_SETTED : public QDialog {
    Q_OBJECT
public:
    ID_SELECT_CK_SETTED(platform::db::Connection& conn, const QString& faqUid,
                        QWidget* parent = nullptr);

    ID_SELECT_CK_SETTEDLogic& logic() { return m_logic; }
    QTableWidget* MEDFLEX() const { return m_grid; }
    QLineEdit* Text1() const { return m_filter; }
    QPushButton* Command1(int i) const { return i == 0 ? m_ok : m_exit; }

    void refresh();

private:
    ID_SELECT_CK_SETTEDLogic m_logic;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_filter = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_ticked = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_exit = nullptr;
};

} // namespace records::mining
