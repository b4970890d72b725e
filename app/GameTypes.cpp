#include "app/GameTypes.h"

#include "app/DebugKeys.h"
#include "flow/state/StateTypes.h"
#include "framework/FrameworkTypes.h"
#include "platform/content/EngineTypes.h"

namespace Overhead {

void RegisterGameTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterEngineTypes(registry);
    Tessel::RegisterFrameworkTypes(registry);
    GameAssets::Scripts::RegisterStateTypes(registry);
    RegisterDebugKeyTypes(registry);
}

std::vector<Engine::ContentRule> GameContentRules() { return {}; }

}  // namespace Overhead
