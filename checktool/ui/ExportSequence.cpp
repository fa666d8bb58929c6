/*
 * Runs the export dialogue around two caller-supplied writers. It picks a file, confirms
 * overwriting and tries the Excel writer under a wait cursor. Only if that writer fails does it
 * offer the text writer, and after that the instructions window. The file picker can be replaced
 * through one process-wide SaveFileChooser, which chooseSaveFile uses instead of the standard save
 * dialog whenever one is set.
 */
#include "checktool/ui/ExportSequence.h"

#include "checktool/data/CheckData.h"
#include "checktool/ui/CheckReport.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace checktool {

namespace ui = platform::ui;

namespace {
// Function-local static: one chooser shared by all callers, created empty on first use.
SaveFileChooser& chooserSlot() {
    static SaveFileChooser chooser;
    return chooser;
}
} // namespace

void setSaveFileChooser(SaveFileChooser chooser) {
    chooserSlot() = std::move(chooser);
}

QString chooseSaveFile(QWidget* parent, const QString& proposed) {
    // An empty std::function tests false, so the standard save dialog is used until a chooser is
    // set.
    if (chooserSlot())
        return chooserSlot()(parent, proposed);
    return QFileDialog::getSaveFileName(parent, QString(), proposed,
                                        QStringLiteral("Microsoft Excel文件 (*.xls *.xlsx)"));
}

void runExport(QWidget* parent, const QString& proposed,
               const std::function<bool(const QString&)>& excelWriter,
               const std::function<bool(const QString&)>& textWriter, int mode) {
    const QString file = chooseSaveFile(parent, proposed);
    if (file.isEmpty())
        return;
    // Any answer other than Yes abandons the export.
    if (Is_File_Exist(file) &&
        ui::msgBox(QStringLiteral("文件已经存在,是否覆盖?"), ui::Icon::Question,
                   QStringLiteral("提示"), ui::Buttons::YesNo, parent) != ui::Answer::Yes)
        return;
    // repaint() paints at once, before the writer holds up the event loop.
    if (parent)
        parent->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = excelWriter(file);
    // The cursor is restored before any message box, so the questions appear with the normal
    // cursor.
    QApplication::restoreOverrideCursor();
    if (written)
        return; // the writer has told the user
    if (ui::msgBox(
            QStringLiteral("Excel文件没有输出成功，系统提供手工方式生成Excel文件，需要尝试吗？"),
            ui::Icon::Question, QStringLiteral("提示"), ui::Buttons::YesNo,
            parent) != ui::Answer::Yes)
        return;
    // The text writer uses the same file name; if it fails the sequence stops with no instructions
    // offer.
    if (!textWriter(file))
        return;
    if (ui::msgBox(QStringLiteral("完成Excel表输出,需要查看操作说明吗？"), ui::Icon::Question,
                   QStringLiteral("提示"), ui::Buttons::YesNo, parent) == ui::Answer::Yes)
        showExcelInstructions(parent, file, mode);
}

void showExcelInstructions(QWidget* parent, const QString& path, int mode) {
    // The dialog lives on the stack; its label, text box and button are its children and go with
    // it when the function ends.
    QDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("ExcelNode"));
    dlg.setWindowTitle(QStringLiteral("写入Excel文件操作步骤"));
    auto* layout = new QVBoxLayout(&dlg);
    auto* label = new QLabel(
        QStringLiteral(
            "由于MicroSoft Office Excel版本差异或本机环境问题，本系统输出Excel文件可能会出现"
            "异常，系统提供手工方式生成Excel文件。请按照以下步骤进行操作："),
        &dlg);
    label->setWordWrap(true);
    auto* text = new QPlainTextEdit(&dlg);
    text->setObjectName(QStringLiteral("Text1"));
    text->setReadOnly(true);
    text->setPlainText(excelInstructions(path, mode));
    auto* close = new QPushButton(QStringLiteral("退 出"), &dlg);
    QObject::connect(close, &QPushButton::clicked, &dlg, &QDialog::accept);
    layout->addWidget(label);
    layout->addWidget(text, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
    dlg.resize(640, 420);
    dlg.exec();
}

} // namespace checktool
