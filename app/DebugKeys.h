#pragma once
// Keys that end a level by hand while gameplay cannot: a component that invokes its response when
// its key is pressed, acting only in runs started with --debug-keys.

#include <string>

#include "platform/content/TypeRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/ResponseList.h"

namespace Overhead {

class DebugKeyBinding final : public Engine::Component {
public:
    OVERHEAD_TYPE("Overhead.DebugKeyBinding")

    // Switched on by the command line for the whole run.
    static void SetActiveForRun(bool on) { activeForRun = on; }

    std::string Key;
    Engine::ResponseList<> OnPressed;

    void OnUpdate() override;

private:
    static inline bool activeForRun = false;
};

void RegisterDebugKeyTypes(Engine::TypeRegistry& registry);

}  // namespace Overhead
