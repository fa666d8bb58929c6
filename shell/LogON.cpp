/*
 * Login dialog with two boxes and three buttons, drawn over a gradient. All the work is passed to
 * LogONLogic. The constructor sets the logic's hooks before Form_Load, and Command1_Click turns
 * the outcome of confirm into accepting the dialog, clearing the boxes or nothing. 取消 and the
 * close box end the program through endProgram(0).
 */
#include "shell/LogON.h"
#include "platform/ui/Twips.h"

#include "platform/ui/Gradient.h"
#include "platform/ui/Help.h"
#include "shell/Artwork.h"
#include "shell/FirstUse.h"
#include "shell/LOADMESS.h"
#include "shell/Runtime.h"
#include "shell/SetODBC.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace shell {

namespace {} // namespace

LogON::LogON(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("用户登录"));
    // Sizes and positions are given in twips and converted to pixels by px.
    setFixedSize(platform::ui::px(4155), platform::ui::px(1860));
    setModal(true);

    Image1 = new QLabel(this);
    Image1->setPixmap(artwork::loginIcon().pixmap(32, 32));
    Image1->setGeometry(platform::ui::px(210), platform::ui::px(195), 32, 32);

    for (int i = 0; i < 2; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setGeometry(platform::ui::px(1590),
                              i == 0 ? platform::ui::px(300) : platform::ui::px(705),
                              platform::ui::px(2004), platform::ui::px(324));
        // Each box takes at most 15 characters, and the event filter handles Enter and Escape in
        // them.
        Text1[i]->setMaxLength(15);
        Text1[i]->installEventFilter(this);
    }
    Text1[0]->setObjectName(QStringLiteral("Text1_0"));
    Text1[1]->setObjectName(QStringLiteral("Text1_1"));
    Text1[0]->setPlaceholderText(QStringLiteral("用户名"));
    Text1[1]->setPlaceholderText(QStringLiteral("密码"));
    Text1[1]->setEchoMode(QLineEdit::Password);
    // Input methods are switched off in the password box.
    Text1[1]->setAttribute(Qt::WA_InputMethodEnabled, false);

    const char* captions[3] = {"确认", "取消", "【设置】"};
    const int lefts[3] = {1800, 2856, 600};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->setGeometry(platform::ui::px(lefts[i]), platform::ui::px(1368),
                                 platform::ui::px(900), platform::ui::px(300) + 4);
        Command1[i]->setAutoDefault(true); // Enter on a focused button presses it
        connect(Command1[i], &QPushButton::clicked, this, [this, i]() { Command1_Click(i); });
    }
    setTabOrder(Text1[0], Text1[1]);
    setTabOrder(Text1[1], Command1[0]);
    setTabOrder(Command1[0], Command1[1]);
    setTabOrder(Command1[1], Command1[2]);

    platform::ui::installHelpKey(this, 4200);
    // Open_WorkDB reaches these hooks through Get_SysParm when DB_SYSTEM has no authority code, so
    // they must be set before the first login attempt.
    logic.showFirstUse = [this]() {
        FirstUse dlg(this);
        dlg.exec();
    };
    logic.repaint = [this]() { repaint(); };
    logic.Form_Load();
    centreOnScreen(this);
    Text1[0]->setFocus();
}

void LogON::Command1_Click(int index) {
    switch (index) {
    case 0: {
        const auto outcome = logic.confirm(Text1[0]->text(), Text1[1]->text());
        // Only a refused attempt clears both boxes. NoDataSource, Damaged and Ended leave the text
        // as it was typed.
        if (outcome == LogONLogic::Outcome::LoggedIn) {
            Text1[1]->clear();
            accept();
        } else if (outcome == LogONLogic::Outcome::Refused) {
            Text1[0]->clear();
            Text1[1]->clear();
            Text1[0]->setFocus();
        }
        break;
    }
    case 1:
        // m_ending is set before reject so that closeEvent does not end the program a second time.
        m_ending = true;
        endProgram(0);
        reject();
        break;
    case 2: {
        SetODBC dlg(this);
        dlg.exec();
        break;
    }
    default:
        break;
    }
}

void LogON::paintEvent(QPaintEvent*) {
    QPainter p(this);
    float r = 180, g = 220, b = 255;
    platform::ui::Paint_Gradient(p, rect(), r, g, b, 250, 250, 220, false);
}

bool LogON::eventFilter(QObject* watched, QEvent* event) {
    // Enter in a box moves on as Tab would; Enter and Escape go no further.
    if (event->type() == QEvent::KeyPress && (watched == Text1[0] || watched == Text1[1])) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            (watched == Text1[0] ? static_cast<QWidget*>(Text1[1]) : Command1[0])->setFocus();
            return true;
        }
        if (ke->key() == Qt::Key_Escape)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void LogON::keyPressEvent(QKeyEvent* e) {
    // Escape does not leave the login: only 取消 does.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void LogON::closeEvent(QCloseEvent* e) {
    // Without a working database no window of the program can work: the
    // close box ends the program like 取消.
    if (result() != QDialog::Accepted && !m_ending) {
        m_ending = true;
        endProgram(0);
    }
    e->accept();
}

} // namespace shell
