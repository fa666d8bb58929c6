#include "records/areas/Register.h"

#include "common/CommandRegistry.h"
#include "records/areas/Big_Area.h"
#include "records/areas/FORMULA_Area.h"

#include <QMdiSubWindow>

namespace records::areas {

namespace {

// Each window exists once: a second command brings the open one forward.
template <class W> QWidget* openOnce(QWidget* parent) {
    if (W* w = W::instance()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            sub->showNormal();
            sub->setFocus();
        }
        w->activateWindow();
        return nullptr;
    }
    return new W(parent);
}

} // namespace

void registerWindows() {
    auto& reg = common::CommandRegistry::instance();
    reg.registerWindow(QStringLiteral("NewItem"), &openOnce<FORMULA_Area>);
    for (const char* key : {"DIC2", "DIC4", "DIC5"})
        reg.registerWindow(QString::fromLatin1(key), &openOnce<Big_Area>);
}

} // namespace records::areas
