#include "app/GameTypes.h"

#include "app/DebugKeys.h"
#include "flow/level/LevelTypes.h"
#include "flow/state/StateTypes.h"
#include "framework/FrameworkTypes.h"
#include "platform/content/EngineTypes.h"
#include "platform/tween/TweenTypes.h"
#include "platform/ui/UiTypes.h"
#include "ui/panels/PanelTypes.h"

namespace Overhead {

void RegisterGameTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterEngineTypes(registry);
    Engine::RegisterTweenTypes(registry);
    Engine::RegisterUiWidgetTypes(registry);
    Tessel::RegisterFrameworkTypes(registry);
    GameAssets::Scripts::RegisterStateTypes(registry);
    GameAssets::Scripts::RegisterLevelTypes(registry);
    GameAssets::Scripts::RegisterPanelTypes(registry);
    RegisterDebugKeyTypes(registry);
}

std::vector<Engine::ContentRule> GameContentRules() { return {}; }

}  // namespace Overhead
