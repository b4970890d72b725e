#pragma once
#include "platform/streams/Observable.h"

namespace Engine {

// The streams a component announces its disable and destruction on.
struct ComponentSignals {
    Subject<Unit> disabled;
    Subject<Unit> destroyed;
};

}  // namespace Engine
