#include "common/AppState.h"

namespace common {

AppState& App()
{
    static AppState state;
    return state;
}

}  // namespace common
