// 项目选择: the attribute query of the map. Lists the current zoning's
// rights of one table under the filter of that table's map layer, narrows
// them by keywords (text or pinyin initials) without asking the database
// again, locates the chosen right on the map while staying open, and
// exports the list to a workbook (or, by hand, to text).
#pragma once

#include "map/AttributeQueryLogic.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace map {

class FrmMapProSELECT : public QDialog {
    Q_OBJECT
public:
    // `locate` shows the right of that key on the map.
    FrmMapProSELECT(platform::db::Connection& conn, const Map_Layer_Table& table,
                    const QString& zoning, std::function<void(const QString&)> locate,
                    QWidget* parent = nullptr);

    void Option1_Click(int option);
    void Show_Result_List();
    void locate(); // 确 认 and the grid's double click
    void exportList();

    const ResultModel& model() const { return *m_model; }
    int Cur_Table() const { return m_table; }

    QLineEdit* Text1;
    std::array<QRadioButton*, kQueryOptionCount> Option1{};
    QTableView* MEDFLEX;
    QLabel* Label2;
    std::array<QPushButton*, 3> Command1{}; // 确 认, 退 出, 文件...

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Init_Result_Grid();
    void Query_Rights();

    platform::db::Connection& m_conn;
    const Map_Layer_Table& m_layers;
    QString m_zoning;
    std::function<void(const QString&)> m_locate;
    ResultModel* m_model;
    int m_table = 0;
    bool Is_Loaded = false;
};

} // namespace map
