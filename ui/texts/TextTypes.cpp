#include "ui/texts/TextTypes.h"

#include "ui/texts/FloatingTextCue.h"
#include "ui/texts/UIHudSpawner.h"

namespace GameAssets::Scripts {

void RegisterTextTypes(Engine::TypeRegistry& registry) {
    registry.Component<UIHudSpawner>()
        .Field("labelTemplate", &UIHudSpawner::labelTemplate)
        .Field("poolAmount", &UIHudSpawner::poolAmount);
    registry.Component<FloatingTextCue>()
        .Field("target", &FloatingTextCue::target)
        .Field("message", &FloatingTextCue::message)
        .Field("color", &FloatingTextCue::color)
        .Field("offset", &FloatingTextCue::offset)
        .Operation("Show", &FloatingTextCue::Show)
        .Operation("ShowOver", &FloatingTextCue::ShowOver);
}

}  // namespace GameAssets::Scripts
