#include "shell/ModuleMain.h"

#include "platform/ui/Application.h"
#include "platform/ui/Help.h"

#include "common/AppState.h"
#include "common/Dict.h"
#include "common/Pinyin.h"
#include "platform/ui/MessageBox.h"
#include "shell/Artwork.h"
#include "shell/CommandRegistry.h"
#include "shell/LOADMESS.h"
#include "shell/LogFile.h"
#include "shell/LogON.h"
#include "shell/MineSetMain.h"
#include "shell/Runtime.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QScreen>
#include <QThread>

#include <memory>

namespace shell {

void Main() {
    auto& app = common::App();
    if (app.Program_Dir.isEmpty())
        app.Program_Dir = QCoreApplication::applicationDirPath();
    const QDir dir(app.Program_Dir);
    platform::ui::setHelpDir(dir.filePath(QStringLiteral("help")));
    platform::ui::setupApplication(kMainHelpTopic);
    QApplication::setWindowIcon(artwork::toolbarIcon(QStringLiteral("Management")));

    // 1-2: help file and log file.
    app.Help_File = dir.filePath(QStringLiteral("Zenvora软件联机帮助.chm"));
    app.Log_File = dir.filePath(QStringLiteral("NRQSET.LOG"));
    if (!QFileInfo::exists(app.Log_File))
        Create_LogFile(app.Log_File);

    // 3: splash.
    auto splash = std::make_unique<LOADMESS>();
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    // 4: printers, plus the PDF printer that is always there.
    app.Printer_Count = int(QPrinterInfo::availablePrinters().size()) + 1;

    // 5-6: the side databases without which nothing works.
    if (!common::Load_Dict()) {
        platform::ui::critical(QStringLiteral("缺少系统运行所必须的数据词典..."),
                               QStringLiteral("错误"));
        endProgram(1);
        return;
    }
    if (!common::Open_ParaDB()) {
        platform::ui::critical(QStringLiteral("缺少系统运行所必须的系统参数文件..."),
                               QStringLiteral("错误"));
        endProgram(1);
        return;
    }

    // 7-8.
    app.Cur_FAQ_UID.clear();
    app.Cur_Area_Type.clear();
    app.Show_PointNo = true;
    app.DIC_Kind = 0;
    common::Load_ABIT();
    CommandRegistry::instance().runInitMapLayers();

    // 9: the main window, loaded but not shown.
    auto* main = new MineSetMain;
    main->setAttribute(Qt::WA_DeleteOnClose);

    // 10: the splash stays up at least the minimum time (elapsed time, so
    // midnight does not matter).
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kSplashMinimumMs) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(15);
    }

    // 11.
    // The main window comes up before the splash goes, so that the program
    // never has no window at all.
    QApplication::restoreOverrideCursor();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        main->setGeometry(screen->availableGeometry());
    main->showMaximized();
    splash->close();
    splash.reset();
    QApplication::processEvents();

    // 12: the login; it returns after a successful login or ends the process.
    {
        LogON login(main);
        if (login.exec() != QDialog::Accepted)
            return;
    }

    // 13-15.
    main->fillStatusBar();
    app.Control_Mine_Codes = QString::fromLatin1(common::kControlMineCodes);
}

} // namespace shell
