/*
 * Builds the modal overlap-check dialog, runs the check once in its constructor and shows the
 * report text in a read-only box. The four buttons all go through Command1_Click by index, to
 * save, open the diagram, close or print. The report made at construction is the state the later
 * commands share: its verdict enables the diagram button and its areas feed the diagram, while
 * saving and printing read the text back out of the box. Saving frames the text, encodes it as GBK
 * and replaces the file only when it is wholly written; printing runs the lines down the page and
 * starts a new page whenever the next line would pass the bottom.
 */
#include "overlap/ui/OverlapCheckWindow.h"

#include "common/TextUtil.h"
#include "common/ui/PrinterPaper.h"
#include "overlap/ui/OverlapDiagram.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Windows.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QVBoxLayout>

namespace overlap {

namespace {

// The default chooser, limited to .txt and starting in the home folder; returns the first selected
// path, or an empty string when the dialog is cancelled, which Save_Overlap_Report takes as no
// save.
QString askSaveFile(QWidget* parent) {
    QFileDialog dlg(parent);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setNameFilter(QStringLiteral("文本文件 (*.txt)"));
    dlg.setDefaultSuffix(QStringLiteral("txt"));
    dlg.setOption(QFileDialog::ReadOnly, false);
    dlg.setDirectory(QDir::home());
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().front();
}

} // namespace

FrmMapCdjy::FrmMapCdjy(Check_Area_Rec tested, OverlapWindowContext context, QWidget* parent)
    : QDialog(parent), m_ctx(std::move(context)) {
    setObjectName(QStringLiteral("FrmMapCdjy"));
    setWindowTitle(QStringLiteral("查重叠"));
    // Only an empty function falls back to the dialog; a chooser handed in by tests is kept.
    if (!m_ctx.chooseSaveFile)
        m_ctx.chooseSaveFile = askSaveFile;

    oTxtResult = new QPlainTextEdit(this);
    oTxtResult->setObjectName(QStringLiteral("oTxtResult"));
    oTxtResult->setReadOnly(true);
    oTxtResult->setLineWrapMode(QPlainTextEdit::NoWrap);
    const char* captions[] = {"保 存", "简 图", "退 出", "打 印"};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The buttons are laid out as 保存, 打印, 简图, 退出, but each keeps its caption index, so Command1[i]
    // and Command1_Click(i) follow the captions array, not the on-screen order.
    for (int i : {0, 3, 1, 2}) {
        Command1[std::size_t(i)] = new QPushButton(QString::fromUtf8(captions[i]), this);
        Command1[std::size_t(i)]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[std::size_t(i)]->setAutoDefault(false);
        connect(Command1[std::size_t(i)], &QPushButton::clicked, this,
                [this, i] { Command1_Click(i); });
        buttons->addWidget(Command1[std::size_t(i)]);
    }
    // Stays disabled unless the check below ends with the Failed verdict.
    Command1[1]->setEnabled(false);
    platform::ui::installHelpKey(this, kOverlapReportHelpTopic);
    platform::ui::useWindowKeys(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(oTxtResult, 1);
    layout->addLayout(buttons);
    resize(640, 480);
    if (const QScreen* s = screen()) {
        const QRect g = s->availableGeometry();
        move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
    }

    // The check runs with the load, under the hourglass.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The check runs synchronously inside the constructor, so the dialog is only shown once it has
    // returned.
    OverlapCheck check(m_ctx.conn, m_ctx.zoningUid);
    m_report = check.run(tested);
    QApplication::restoreOverrideCursor();
    oTxtResult->setPlainText(m_report.text);
    Command1[1]->setEnabled(m_report.verdict == Verdict::Failed);
}

FrmMapCdjy::~FrmMapCdjy() = default;

void FrmMapCdjy::Command1_Click(int index) {
    switch (index) {
    case 0:
        Save_Overlap_Report();
        break;
    case 1:
        showOverlapDiagram(this, m_report.areas, m_ctx.printerCount);
        break;
    case 2:
        close();
        break;
    case 3:
        // With no printer reported in the context, a notice is shown and no printer object is
        // touched.
        if (m_ctx.printerCount == 0) {
            platform::ui::info(QStringLiteral("未安装打印机！"), QStringLiteral("提示"), this);
            return;
        }
        printOn(common::Current_Printer());
        break;
    default:
        break;
    }
}

bool FrmMapCdjy::Save_Overlap_Report() {
    const QString report = oTxtResult->toPlainText();
    // An empty box means there is nothing to save, so no file is asked for.
    if (report.isEmpty())
        return false;
    const QString path = m_ctx.chooseSaveFile(this);
    if (path.isEmpty())
        return false;
    // The range and the present time frame the text before encoding, and the CRLF split hands
    // gbkLines separate lines.
    const QString text = Overlap_Report_Text(report, m_ctx.range, QDateTime::currentDateTime());
    // GBK like every text file of the suite; a character without a GBK form
    // (a name typed with one) is named, and nothing is written.
    QString why;
    const std::optional<QByteArray> bytes =
        common::gbkLines(text.split(QStringLiteral("\r\n")), path, &why);
    if (!bytes) {
        platform::ui::msgBox(why, platform::ui::Icon::Warning, QStringLiteral("错误"),
                             platform::ui::Buttons::Ok, this);
        return false;
    }
    // Written beside the chosen file and put in its place only when whole, so
    // that a failed write leaves an earlier report as it was.
    QSaveFile f(path);
    // An open failure, a short write and a failed commit all lead to the same message; an
    // uncommitted QSaveFile leaves the target as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(*bytes) != bytes->size() || !f.commit()) {
        platform::ui::msgBox(QStringLiteral("所选文件无法打开..."), platform::ui::Icon::Warning,
                             QStringLiteral("错误"), platform::ui::Buttons::Ok, this);
        return false;
    }
    return true;
}

bool FrmMapCdjy::printOn(QPrinter& printer) {
    // A PDF printer without a file name asks for one; cancelling returns false before anything is
    // painted.
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
        const QString file =
            QFileDialog::getSaveFileName(this, QStringLiteral("打印到PDF文件"),
                                         QDir::home().filePath(QStringLiteral("重叠检查.pdf")),
                                         QStringLiteral("PDF文件 (*.pdf)"));
        if (file.isEmpty())
            return false;
        printer.setOutputFileName(file);
    }
    QPainter p;
    if (!p.begin(&printer))
        return false;
    // Three empty lines, then the report indented by six blanks; the
    // printer's font and margins.
    const QStringList lines =
        (QStringLiteral("\n\n\n") + Overlap_Print_Text(oTxtResult->toPlainText()))
            .split(QLatin1Char('\n'));
    // The metrics are taken for the printer device, so ascent, descent and spacing are in the same
    // device pixels as pageHeight.
    const QFontMetrics fm(p.font(), &printer);
    const int pageHeight = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    // The first baseline sits one ascent down, and a line whose descent would pass pageHeight
    // moves to a new page. With ascent 40, descent 10, spacing 55 and page 1000, baselines run 40,
    // 95 … 975, so 18 lines fit; the 19th at 1030 starts page two.
    int y = fm.ascent();
    for (const QString& line : lines) {
        if (y + fm.descent() > pageHeight) {
            printer.newPage();
            y = fm.ascent();
        }
        p.drawText(0, y, line);
        y += fm.lineSpacing();
    }
    // The result is QPainter::end's, so a failed job reports false.
    return p.end();
}

void showOverlapCheck(QWidget* parent, const Check_Area_Rec& tested,
                      const OverlapWindowContext& context) {
    FrmMapCdjy dlg(tested, context, parent);
    dlg.exec();
}

} // namespace overlap
