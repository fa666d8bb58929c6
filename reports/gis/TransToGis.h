// The GIS export dialog "数据转换通用GIS格式工具": the contents to export,
// a mineral condition, the output folder, and the running log.
#pragma once

#include "common/LogicHolder.h"
#include "reports/gis/GisExportLogic.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace reports {

// Chooses the output folder; empty when cancelled. Tests replace it.
using GisFolderChooser = std::function<QString(QWidget* parent)>;
void setGisFolderChooser(GisFolderChooser chooser);

class TransToGis : public common::LogicFirst<GisExportLogic, QDialog> {
    Q_OBJECT
public:
    explicit TransToGis(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TransToGis)

    GisExportLogic& logic() { return m_logic; }

    QLabel* Label1 = nullptr;
    QCheckBox* Check1[5] = {};
    QRadioButton* Option1[4] = {};
    QLineEdit* Text3 = nullptr;
    QListWidget* List1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* Command2 = nullptr;
    QLineEdit* Text4 = nullptr;
    QPushButton* Command3 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QProgressBar* PBar1 = nullptr;
    QPushButton* Command1[2] = {};

    void Option1_Click(int index);
    void Text3_Change();
    void List1_Click(const QString& item);
    void Command2_Click();
    void Command3_Click();
    void Command1_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// Hangs the dialog onto the main window's command GIS.
void registerGisExport();

} // namespace reports
