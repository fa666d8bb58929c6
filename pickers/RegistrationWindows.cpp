/*
 * Opens the registration picker and import dialogs, one of each per registration at a time. Two
 * static QPointer pairs remember the open dialogs. A QPointer turns null once its dialog is
 * destroyed, so a closed dialog no longer blocks a new one, and an open one is raised and
 * activated instead of opening a second.
 */
#include "pickers/RegistrationWindows.h"

#include "common/AppState.h"

#include <QPointer>

namespace pickers {

namespace {

QPointer<QDialog>& openPicker(Registration which) {
    static QPointer<QDialog> open[2];
    // Every value other than Mining shares slot 1.
    return open[which == Registration::Mining ? 0 : 1];
}

QPointer<QDialog>& openImport(Registration which) {
    static QPointer<QDialog> open[2];
    return open[which == Registration::Mining ? 0 : 1];
}

bool raised(const QPointer<QDialog>& dlg) {
    if (!dlg)
        return false;
    dlg->raise();
    dlg->activateWindow();
    return true;
}

} // namespace

void showRegisteredPicker(Registration which, RegistrationAccessPtr access,
                          std::function<void(const common::RegisteredRight&)> apply,
                          QWidget* owner) {
    auto& open = openPicker(which);
    if (raised(open))
        return;
    RegisteredPicker* dlg = which == Registration::Mining
                                ? static_cast<RegisteredPicker*>(
                                      new ID_SELECT_CK(std::move(access), std::move(apply), owner))
                                : new ID_SELECT_TK(std::move(access), std::move(apply), owner);
    // WA_DeleteOnClose frees the modeless dialog when it closes, which also nulls the QPointer.
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    open = dlg;
    dlg->show();
}

void showRegistrationImport(Registration which, RegistrationAccessPtr access,
                            std::function<void()> reload, QWidget* owner) {
    auto& open = openImport(which);
    if (raised(open))
        return;
    const auto& app = common::App();
    if (which == Registration::Exploration) {
        // The exploration dialog lives on the stack and exec blocks until it closes; the pointer
        // stored meanwhile is nulled when dlg is destroyed on return.
        ID_SELECT_TKImport dlg(std::move(access), app.Main_Conn, app.Cur_FAQ_UID, std::move(reload),
                               owner);
        open = &dlg;
        dlg.exec();
        return;
    }
    auto* dlg = new ID_SELECT_CKImport(std::move(access), app.Main_Conn, app.Cur_FAQ_UID,
                                       std::move(reload), owner);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    open = dlg;
    dlg->show();
}

} // namespace pickers
