#include "common/AppState.h"

#include "common/Runtime.h"

namespace common {

void registerSqlFunctions() {
    static const bool done = [] {
        // VAL in statements converts as the runtime's Val does; Null reads as 0.
        platform::db::registerFunction(QStringLiteral("VAL"), 1,
                                       [](const QVariantList& a) -> QVariant {
                                           if (!a[0].isValid() || a[0].isNull())
                                               return 0.0;
                                           return Val(a[0].toString());
                                       });
        return true;
    }();
    (void)done;
}

AppState& App() {
    static AppState state = [] {
        registerSqlFunctions();
        return AppState{};
    }();
    return state;
}

} // namespace common
