/*
 * Records the current zoning in the shared application state and announces it through one
 * process-wide host.
 */
#include "common/Host.h"

#include "common/AppState.h"

namespace common {

Host& Host::instance() {
    static Host host;
    return host;
}

void Host::setCurrentZoning(const QString& key, const QString& name, const QString& type) {
    auto& app = App();
    app.Cur_FAQ_UID = key;
    app.Cur_Area_Name = key.isEmpty() ? QString() : name;
    app.Cur_Area_Type = key.isEmpty() ? QString() : type;
    // Emitted only after all three fields are set, so listeners read a consistent zoning.
    emit currentZoningChanged();
}

} // namespace common
