/*
 * Takes the check tool from its start words to a loaded check window. startTool lets StartupLogic
 * check the command line; when the tool was started by hand it keeps asking for a database through
 * askDatabase until openStandalone accepts one, then picks a zoning. The data is then moved out of
 * StartupLogic into the session, and the window is built and loaded behind a progress box.
 * askerSlot holds the replaceable asker, and readPasswordFromStdin reads the one password line the
 * main program pipes in.
 */
#include "checktool/ui/ToolStart.h"

#include "checktool/ui/StartupLogic.h"
#include "common/ui/PrinterPaper.h"
#include "platform/ui/LOADPROM.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <poll.h>
#include <unistd.h>

namespace checktool {

namespace {

DatabaseAsker& askerSlot() {
    // Function-local static, built on first use; it stays empty, and askDatabase shows its own
    // dialog, until setDatabaseAsker stores a function.
    static DatabaseAsker asker;
    return asker;
}

bool askDatabase(QString& path, QString& password) {
    // An installed asker replaces the dialog completely, and its answer is returned as it is.
    if (askerSlot())
        return askerSlot()(path, password);
    // Every widget is parented to dlg, so all of them are destroyed with it when the function
    // returns.
    QDialog dlg;
    dlg.setWindowTitle(QStringLiteral("选择要检查的规划数据库"));
    auto* form = new QFormLayout(&dlg);
    auto* file = new QLineEdit(&dlg);
    auto* browse = new QPushButton(QStringLiteral("浏览..."), &dlg);
    auto* row = new QHBoxLayout;
    row->addWidget(file, 1);
    row->addWidget(browse);
    auto* pwd = new QLineEdit(&dlg);
    pwd->setEchoMode(QLineEdit::Password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    form->addRow(QStringLiteral("数据库文件:"), row);
    form->addRow(QStringLiteral("数据库密码:"), pwd);
    form->addRow(buttons);
    // Capturing by reference is sound because dlg.exec blocks until the dialog closes, while every
    // captured local is still alive.
    QObject::connect(browse, &QPushButton::clicked, &dlg, [&] {
        const QString f = QFileDialog::getOpenFileName(
            &dlg, QString(), file->text(), QStringLiteral("规划数据库 (*.mdb);;所有文件 (*)"));
        if (!f.isEmpty())
            file->setText(f);
    });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    dlg.resize(520, dlg.sizeHint().height());
    // A blank path counts as a cancel; on false, path and password keep whatever they held before.
    if (dlg.exec() != QDialog::Accepted || file->text().trimmed().isEmpty())
        return false;
    path = file->text().trimmed();
    password = pwd->text();
    return true;
}

} // namespace

void setDatabaseAsker(DatabaseAsker asker) {
    askerSlot() = std::move(asker);
}

QString readPasswordFromStdin() {
    // The main program writes the line into a pipe before the tool starts;
    // a terminal or an empty pipe means no password was handed over.
    if (::isatty(STDIN_FILENO))
        return {};
    // Waits at most 500 ms. POLLHUP also passes: a closed pipe with nothing in it reads zero bytes
    // and gives "".
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (::poll(&p, 1, 500) <= 0 || !(p.revents & (POLLIN | POLLHUP)))
        return {};
    QByteArray line;
    char c;
    // Reads one byte at a time so that nothing past the newline is consumed. It stops at the
    // newline, at end of input, on a read error, or after 4096 bytes.
    while (line.size() < 4096 && ::read(STDIN_FILENO, &c, 1) == 1 && c != '\n')
        line.append(c);
    // A line ending in CR LF loses its CR too.
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

std::optional<ToolSession> startTool(const QString& programDir, const QString& accessWord,
                                     const QStringList& args,
                                     const std::function<QString()>& readPassword) {
    const int printers = common::countPrinters();
    StartupLogic start(programDir, accessWord);
    std::optional<platform::ui::ProgressGuard> wait;
    // start() takes the start words as one line joined with blanks.
    const auto outcome = start.start(args.join(QLatin1Char(' ')), readPassword);
    if (outcome == StartupLogic::Outcome::Refused)
        return std::nullopt;
    if (outcome == StartupLogic::Outcome::Standalone) {
        QString path, password;
        // A wrong password or a locked file is said once, then asked again.
        do {
            if (!askDatabase(path, password))
                return std::nullopt;
        } while (!start.openStandalone(path, password));
        const auto zonings = start.zonings();
        if (zonings.empty()) {
            platform::ui::msgBox(QStringLiteral("该数据库中没有设置区划，无需检查..."),
                                 platform::ui::Icon::Information, QStringLiteral("提示"));
            return std::nullopt;
        }
        // The first zoning is used when it is the only one, and also when an asker is installed,
        // so that no choice dialog appears.
        QString uid = zonings.front().first;
        if (zonings.size() > 1 && !askerSlot()) {
            QStringList names;
            for (const auto& z : zonings)
                names << z.second;
            bool ok = false;
            const QString chosen =
                QInputDialog::getItem(nullptr, QStringLiteral("选择区划"),
                                      QStringLiteral("要检查的设置区划:"), names, 0, false, &ok);
            if (!ok)
                return std::nullopt;
            // getItem is not editable and ok is true, so chosen is one of names; when two zonings
            // share a name, indexOf picks the first of them.
            uid = zonings[names.indexOf(chosen)].first;
        }
        start.setZoning(uid);
    }
    ToolSession s;
    // Read before takeData, after which start no longer holds the CheckData and start.data() must
    // not be used.
    const CheckContext ctx = start.context();
    const QString version = start.version();
    s.data = start.takeData();
    s.data->Printer_Count = printers;
    wait.emplace(nullptr, QStringLiteral("正在加载数据,请等候..."));
    // The window keeps a reference to *s.data. ToolSession declares data before window, so window
    // is destroyed first and the data outlives it.
    s.window = std::make_unique<DC_Test>(*s.data, ctx, version);
    s.window->Form_Load();
    // The progress box covers only window construction and Form_Load.
    wait.reset();
    return s;
}

} // namespace checktool
