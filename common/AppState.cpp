/*
 * Holds the single program-wide AppState. It registers the VAL SQL function before the state is
 * first handed out, and it gives out a registration link's connection only while that link is
 * allowed and open.
 */
#include "common/AppState.h"

#include "common/Runtime.h"

namespace common {

void registerSqlFunctions() {
    // The static initializer runs the registration exactly once, however often
    // registerSqlFunctions or App() is called.
    static const bool done = [] {
        // VAL in statements converts as the runtime's Val does; Null reads as 0.
        platform::db::registerFunction(QStringLiteral("VAL"), 1,
                                       [](const QVariantList& a) -> QVariant {
                                           // An invalid or Null argument yields 0.0 and is never
                                           // passed to Val.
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

ConnectionPtr registrationLink(int index) {
    // Only indexes 0 and 1 exist in Ext_Link; any other index yields null instead of reading
    // outside the array.
    if (index != 0 && index != 1)
        return nullptr;
    const Ext_Link_Rec& link = App().Ext_Link[size_t(index)];
    if (!link.Allow || !link.Conn || !link.Conn->isOpen())
        return nullptr;
    return link.Conn;
}

} // namespace common
