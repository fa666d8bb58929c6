/*
 * Drives a table's export to an Excel workbook, with a fallback to text files and a help window.
 * runExport asks for the file through chooseSaveFile, normalises its name with workbookFileName
 * and confirms an overwrite. It then calls the caller's Excel writer under a wait cursor. On
 * failure it offers the text writer and, once that succeeds, the steps in showExcelHelp or through
 * the caller's openHelp. The chooser lives in a function-local slot that setSaveFileChooser
 * replaces, so the file dialog can be bypassed.
 */
#include "common/ui/ExcelHelp.h"

#include "common/TextUtil.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Windows.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStringList>
#include <QVBoxLayout>

namespace common {

namespace ui = platform::ui;

namespace {

SaveFileChooser& chooserSlot() {
    // An empty std::function here means the file dialog is used.
    static SaveFileChooser chooser;
    return chooser;
}

// An existing file that can be read: overwriting it needs the user's word.
bool fileExists(const QString& path) {
    // Folders and missing paths never lead to an overwrite question, and neither does a file that
    // cannot be opened for reading.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QFile f(path);
    return f.open(QIODevice::ReadOnly);
}

} // namespace

QString excelHelpText(const QString& path, int mode) {
    // D keeps a separator when short, so a file at a drive root shows its folder as "C:\".
    const QString D = Get_FileDir(path);
    const QString F = Get_FileName(path);
    const QString nl = QStringLiteral("\r\n");
    const QString copy =
        QStringLiteral("，复制全部内容（可先按功能键Ctrl_A-全选，再按功能键Ctrl_C-复制）；");
    const QString paste = QStringLiteral("，执行粘贴操作（可按功能键Ctrl_V-粘贴）；");
    QStringList lines;
    // Any other mode leaves lines empty, and the result is "".
    if (mode == 1) {
        // The introduction ends with its own CR LF, so after the join a blank line separates it
        // from the numbered steps.
        lines << QStringLiteral("    在【") + D + QStringLiteral("】目录下，有文件‘") + F +
                     QStringLiteral(
                         "、附表1.txt、附表2.txt、附表3.txt、附表4.txt、附表5.txt和附表6."
                         "txt’，其中：") +
                     F +
                     QStringLiteral(
                         "为Excel模板文件，附表1.txt-附表6.txt为内容文件，在模板文件基础上"
                         "添加内容请执行如下操作：") +
                     nl
              << QStringLiteral("    1、打开‘") + F + QStringLiteral("’，选择【附表1区划】工作表；")
              << QStringLiteral("    2、打开‘附表1.txt’") + copy
              << QStringLiteral("    3、在‘") + F +
                     QStringLiteral("’的【附表1区划】中定位到A3（区域名称下方单元格）") + paste
              << QStringLiteral(
                     "    4、进行边框设置（设置为所有框线），调整行间距（在最左侧列间用鼠标双击会"
                     "自动调整）；")
              << QStringLiteral("    5、打开‘附表2.txt’") + copy
              << QStringLiteral("    6、在‘") + F +
                     QStringLiteral("’的【附表2已设探矿权】中定位到A3（序号下方单元格）") + paste
              << QStringLiteral(
                     "    7、先进行边框设置（设置为所有框线），再调整行间距（选择所有内容行后，在最"
                     "左侧列间用鼠标双击完成自动调整）；")
              << QStringLiteral(
                     "    8、重复以上步骤5-7，分别完成‘附表3.txt’-‘附表6.txt’的内容写入。");
    } else if (mode == 2) {
        lines << QStringLiteral("    在【") + D + QStringLiteral("】目录下，有文件‘") + F +
                     QStringLiteral("和项目清单.txt’，其中：") + F +
                     QStringLiteral(
                         "为Excel模板文件，项目清单.txt为内容文件，在模板文件基础上添加内容"
                         "请执行如下操作：") +
                     nl
              << QStringLiteral("    1、打开‘") + F + QStringLiteral("’，选择【项目清单】工作表；")
              << QStringLiteral("    2、打开‘项目清单.txt’") + copy
              << QStringLiteral("    3、在‘") + F +
                     QStringLiteral("’的【项目清单】中定位到A1（左上角单元格）") + paste
              << QStringLiteral("    4、进行边框设置（设置为所有框线）；")
              << QStringLiteral("    5、调整行间距、表头字体等；")
              << QStringLiteral("    6、删除不需要的列信息（根据需要）；")
              << QStringLiteral("    7、增加表名（根据需要）。");
    }
    QString text;
    // Every line, the last one included, ends with CR LF.
    for (const QString& line : lines)
        text += line + nl;
    return text;
}

void setSaveFileChooser(SaveFileChooser chooser) {
    chooserSlot() = std::move(chooser);
}

QString chooseSaveFile(QWidget* parent, const QString& proposed, const QString& title) {
    // A replacement chooser gets the proposed name as given and never sees the title.
    if (chooserSlot())
        return chooserSlot()(parent, proposed);
    // Not the program folder: the user's own documents.
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The proposed name becomes a workbook name first, so "report.xls" starts the dialog at
    // "report.xlsx" in the documents folder.
    const QString start =
        proposed.isEmpty() ? docs : QDir(docs).filePath(workbookFileName(proposed));
    // The sequence asks about an existing file itself, once.
    return QFileDialog::getSaveFileName(parent, title, start,
                                        QStringLiteral("Microsoft Excel文件 (*.xlsx)"), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString workbookFileName(const QString& chosen) {
    if (chosen.isEmpty())
        return chosen;
    // Only the last suffix counts, in any case: "a.XLSX" stays, "a.xls" becomes "a.xlsx", and "a"
    // and "a.txt" become "a.xlsx" and "a.txt.xlsx".
    const QString suffix = QFileInfo(chosen).suffix().toLower();
    if (suffix == QLatin1String("xlsx"))
        return chosen;
    if (suffix == QLatin1String("xls"))
        return chosen + u'x';
    return chosen + QStringLiteral(".xlsx");
}

void runExport(QWidget* parent, const QString& proposed, const ExportWriter& excelWriter,
               const ExportWriter& textWriter, const ExcelHelpSteps& steps,
               const ExportOptions& options) {
    // The name is normalised again because a replacement chooser may return any name; an empty
    // choice ends the sequence.
    const QString file = workbookFileName(chooseSaveFile(parent, proposed, options.dialogTitle));
    if (file.isEmpty())
        return;
    if (fileExists(file) &&
        ui::msgBox(options.overwriteQuestion, ui::Icon::Question, QStringLiteral("提示"),
                   ui::Buttons::YesNo, parent) != ui::Answer::Yes)
        return;
    // The parent is drawn again now, before the writer runs on this thread.
    if (parent)
        parent->repaint();
    QString why;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = excelWriter(file, why);
    // The cursor is restored before any message box, whatever the writer returned.
    QApplication::restoreOverrideCursor();
    if (written)
        return; // the writer has told the user
    // A writer that fails without a reason still gets one that names the file.
    if (why.isEmpty())
        why = QStringLiteral("无法写入文件“%1”。").arg(QDir::toNativeSeparators(file));
    if (ui::msgBox(
            QStringLiteral("Excel文件没有输出成功，系统提供手工方式生成Excel文件，需要尝试吗？") +
                QStringLiteral("\n\n原因：") + why,
            ui::Icon::Question, QStringLiteral("提示"), ui::Buttons::YesNo,
            parent) != ui::Answer::Yes)
        return;
    // The Excel writer's reason is cleared so that it cannot be shown as the text writer's.
    why.clear();
    if (!textWriter(file, why)) {
        if (why.isEmpty())
            why = QStringLiteral("无法在“%1”写入文本文件。")
                      .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
        ui::msgBox(QStringLiteral("文本文件没有输出成功：") + why, ui::Icon::Warning,
                   QStringLiteral("提示"), ui::Buttons::Ok, parent);
        return;
    }
    // The help is offered only after the text files were written.
    if (ui::msgBox(QStringLiteral("完成Excel表输出,需要查看操作说明吗？"), ui::Icon::Question,
                   QStringLiteral("提示"), ui::Buttons::YesNo, parent) != ui::Answer::Yes)
        return;
    // openHelp takes the place of the window; without a steps callback, the window shows only its
    // introduction.
    if (options.openHelp)
        options.openHelp(file);
    else
        showExcelHelp(parent, steps ? steps(file) : QString());
}

void showExcelHelp(QWidget* parent, const QString& steps) {
    // The dialog lives on the stack; its label, text box and button are its children and are
    // destroyed with it.
    QDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("ExcelNode"));
    dlg.setWindowTitle(QStringLiteral("写入Excel文件操作步骤"));
    auto* layout = new QVBoxLayout(&dlg);
    auto* label = new QLabel(
        QStringLiteral(
            "由于MicroSoft Office Excel版本差异或本机环境问题，本系统输出Excel文件可能会出现"
            "异常，系统提供手工方式生成Excel文件。请按照以下步骤进行操作："),
        &dlg);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);
    auto* text = new QPlainTextEdit(&dlg);
    text->setObjectName(QStringLiteral("Text1"));
    text->setReadOnly(true);
    text->setPlainText(steps);
    auto* close = new QPushButton(QStringLiteral("退 出"), &dlg);
    close->setObjectName(QStringLiteral("Command1"));
    QObject::connect(close, &QPushButton::clicked, &dlg, &QDialog::accept);
    ui::useWindowKeys(&dlg);
    layout->addWidget(label);
    layout->addWidget(text, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
    dlg.resize(640, 420);
    // Centred across, a third of the free height from the top.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect g = screen->availableGeometry();
        // Example: an available area of 1920 by 1040 at the origin places the 640 by 420 window at
        // 640, 206.
        dlg.move(g.left() + (g.width() - dlg.width()) / 2,
                 g.top() + (g.height() - dlg.height()) / 3);
    }
    dlg.exec();
}

} // namespace common
