/*
 * Registers the window openers in the shared command registry: NewItem opens a FORMULA_Area
 * window, and each of DIC2, DIC4 and DIC5 opens a Big_Area window through openOnce.
 */
#include "records/areas/Register.h"

#include "common/CommandRegistry.h"
#include "records/areas/Big_Area.h"
#include "records/areas/FORMULA_Area.h"
#include "records/frame/OpenOnce.h"

namespace records::areas {

void registerWindows() {
    auto& reg = common::CommandRegistry::instance();
    reg.registerWindow(QStringLiteral("NewItem"), &frame::openOnce<FORMULA_Area>);
    for (const char* key : {"DIC2", "DIC4", "DIC5"})
        reg.registerWindow(QString::fromLatin1(key), &frame::openOnce<Big_Area>);
}

} // namespace records::areas
