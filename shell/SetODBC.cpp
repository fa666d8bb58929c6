/*
 * Shows the login's database file dialog and mirrors it onto SetODBCLogic: the widgets hold only
 * the path box, and every decision is made in logic. Each handler first copies the box text into
 * logic.Text2, then calls the logic method of the same name, then writes logic.Text2 back, so box
 * and logic agree after every click. The constructor loads the current DB_Path before the dialog
 * appears. OK closes the dialog only when the logic reports success, and Cancel rejects without
 * touching DB_Path.
 */
#include "shell/SetODBC.h"

#include "platform/ui/Help.h"
#include "shell/LOADMESS.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

SetODBC::SetODBC(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("设置数据库连接"));
    auto* lay = new QVBoxLayout(this);
    auto* Frame3 = new QGroupBox(QStringLiteral("选择数据库文件"), this);
    auto* row = new QHBoxLayout(Frame3);
    row->addWidget(new QLabel(QStringLiteral("数据库文件"), Frame3));
    Text2 = new QLineEdit(Frame3);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMinimumWidth(320);
    row->addWidget(Text2, 1);
    Command3 = new QPushButton(QStringLiteral("选择"), Frame3);
    row->addWidget(Command3);
    lay->addWidget(Frame3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK = new QPushButton(QStringLiteral("确定"), this);
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    cmdOK->setDefault(true);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    lay->addLayout(buttons);

    connect(Command3, &QPushButton::clicked, this, &SetODBC::Command3_Click);
    connect(cmdOK, &QPushButton::clicked, this, &SetODBC::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    platform::ui::installHelpKey(this, 4300);

    // Form_Load must run after the widgets exist, because its result is copied straight into the
    // box.
    logic.Form_Load();
    Text2->setText(logic.Text2);
    adjustSize();
    centreOnScreen(this);
}

void SetODBC::Command3_Click() {
    // The picker opens in the folder of whatever path the box holds now.
    const QString start = QFileInfo(Text2->text()).absolutePath();
    // Any name may be given: a missing file is offered to be created.
    QFileDialog dlg(this, QStringLiteral("选择数据库"), start,
                    QStringLiteral("MS Access Files(*.mdb)"));
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    const QString chosen = dlg.selectedFiles().constFirst();
    if (chosen.isEmpty())
        return;
    // The box text is pushed first, so a declined or failed creation leaves the box as it was.
    logic.Text2 = Text2->text();
    logic.Command3_Click(chosen);
    Text2->setText(logic.Text2);
}

void SetODBC::cmdOK_Click() {
    logic.Text2 = Text2->text();
    const bool done = logic.cmdOK_Click();
    Text2->setText(logic.Text2);
    if (done)
        accept();
}

} // namespace shell
