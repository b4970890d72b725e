#pragma once
// A designer's floating text: a message, colour and offset that rise over a scene object through
// the scene's UIHudSpawner, wired to an event ("+10" over a killed enemy, "LEVEL UP!" over the
// character). Without a spawner in the scene a cue shows nothing.

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace GameAssets::Scripts {

class FloatingTextCue final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.FloatingTextCue")

    // Over `target`; an unset target is an error.
    void Show();
    // Over `over`, as a channel or listener passes it; an absent object shows nothing.
    void ShowOver(Engine::Ref<Engine::SceneObject> over);

    Engine::Ref<Engine::SceneObject> target;
    std::string message;
    glm::vec4 color{1.0f};
    glm::vec3 offset{0.0f};
};

}  // namespace GameAssets::Scripts
