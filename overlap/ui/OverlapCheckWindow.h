// FrmMapCdjy, the overlap check window ("查重叠"): runs the check of one right
// when it opens and shows the report; saves it, prints it and opens the
// diagram (only after an overlap was found). The check is OverlapCheck's.
#pragma once

#include "overlap/OverlapCheck.h"

#include <QDialog>

#include <array>
#include <functional>

class QPlainTextEdit;
class QPrinter;
class QPushButton;

namespace overlap {

// The window's help page.
inline constexpr int kOverlapReportHelpTopic = 5810;

struct OverlapWindowContext {
    platform::db::ConnectionPtr conn; // the plan database
    QString zoningUid;                // the current zoning
    std::array<double, 4> range{};    // Cur_Range: west, east, south, north
    int printerCount = 0;             // Printer_Count
    // The file chosen for saving; empty when cancelled. Defaults to the save
    // dialog; tests put a path here.
    std::function<QString(QWidget*)> chooseSaveFile;
};

class FrmMapCdjy : public QDialog {
    Q_OBJECT
public:
    // tested: entry 0 of the candidate list (red). The check runs here.
    FrmMapCdjy(Check_Area_Rec tested, OverlapWindowContext context, QWidget* parent = nullptr);
    ~FrmMapCdjy() override;

    const OverlapReport& report() const { return m_report; }
    void Command1_Click(int index);
    // Save_Overlap_Report; false when nothing was written.
    bool Save_Overlap_Report();
    bool printOn(QPrinter& printer);

    QPlainTextEdit* oTxtResult = nullptr;
    std::array<QPushButton*, 4> Command1{}; // 保 存, 简 图, 退 出, 打 印

private:
    OverlapWindowContext m_ctx;
    OverlapReport m_report;
};

// The window, modal, on one right of the current zoning.
void showOverlapCheck(QWidget* parent, const Check_Area_Rec& tested,
                      const OverlapWindowContext& context);

} // namespace overlap
