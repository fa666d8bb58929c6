// The comparison window: six result grids on a tab strip, the legend and the
// two row options, the summary panel, the coordinate panel with its text and
// sketch modes, and the report command.
#pragma once

#include "compare/CompareEngine.h"
#include "compare/CoordSketch.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QTableView;

namespace compare {

// Chooses the report's file name; empty when cancelled. Tests replace it.
using ReportFileChooser = std::function<QString(QWidget* parent, const QString& proposed)>;
void setReportFileChooser(ReportFileChooser chooser);

class CompGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CompGridModel(const CompGrid& grid, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_grid(grid) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    void reload() {
        beginResetModel();
        endResetModel();
    }

private:
    const CompGrid& m_grid;
};

// The sketch canvas: paints the lines it was last given.
class SketchCanvas : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    void setLines(std::vector<SketchLine> lines) {
        m_lines = std::move(lines);
        update();
    }
    const std::vector<SketchLine>& lines() const { return m_lines; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::vector<SketchLine> m_lines;
};

class File_Comp : public QWidget {
    Q_OBJECT
public:
    File_Comp(const CompareSetup& setup, QWidget* parent = nullptr);

    // Builds the comparison; false when the zoning row is missing (the tool then ends).
    bool Form_Load();

    CompareEngine& engine() { return m_engine; }
    bool Data_Shown = false;

    // The window's handlers, callable as a user's click would call them.
    void Tab1_Click(int tab);
    void MEDFLEX_Click(int index, int row, int column);
    void Command1_Click(int index);
    void Command2_Click();
    void Command3_Click();
    void Check1_Click();
    void Check3_Click();
    void Check2_Click();

    int currentTab() const;
    QTableView* grid(int k) const { return m_grids[std::size_t(k)]; }
    QWidget* coordPanel() const;
    QWidget* summaryPanel() const;
    SketchCanvas* canvas() const { return m_canvas; }
    QCheckBox* rowOption(int i) const { return m_check1[i]; }
    QCheckBox* sketchBox() const { return m_check3; }
    QCheckBox* sideBox(int i) const { return m_check2[i]; }
    QPlainTextEdit* sideText(int i) const { return m_text[i]; }
    QString panelTitle() const;
    QString summaryValue(int index) const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Show_Row_Coords();
    void Draw_Compare_Sketch();
    void applyRowOptions();
    void showSummaryValues();

    const CompareSetup& m_setup;
    CompareEngine m_engine;
    std::array<QTableView*, kCompTables> m_grids{};
    std::array<CompGridModel*, kCompTables> m_models{};
    std::array<PointTable, 2> m_tables;
    QFrame* m_frame1 = nullptr;
    QCheckBox* m_check1[2]{};
    QTabBar* m_tab = nullptr;
    QFrame* m_summary = nullptr;
    std::array<QLabel*, kCompTables * 5> m_values{};
    QFrame* m_pic1 = nullptr;
    QLabel* m_title = nullptr;
    QCheckBox* m_check3 = nullptr;
    QPlainTextEdit* m_text[2]{};
    QFrame* m_frame3 = nullptr;
    SketchCanvas* m_canvas = nullptr;
    QCheckBox* m_check2[2]{};
    int m_row = -1;
};

} // namespace compare
