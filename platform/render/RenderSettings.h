#pragma once
// The look of the world that is not tied to an object: fog and ambient light. A runtime service
// (Runtime::Service<RenderSettings>()), shared by every loaded scene.

#include <glm/glm.hpp>

namespace Engine {

struct RenderSettings {
    bool Fog = true;
    glm::vec4 FogColor{0.75f, 0.85f, 1.0f, 1.0f};
    float FogStart = 25.0f;
    float FogEnd = 80.0f;
    glm::vec4 AmbientColor{0.55f, 0.55f, 0.6f, 1.0f};
};

}  // namespace Engine
