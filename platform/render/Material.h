#pragma once
// A colour material: a main colour plus named colour properties ("_BaseColor", "_HorizonColor",
// …) that shaders and game code read by name.

#include <glm/glm.hpp>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Asset.h"

namespace Engine {

class Material final : public Asset {
public:
    OVERHEAD_TYPE("Engine.Material")

    glm::vec4 Color{1.0f};
    std::map<std::string, glm::vec4, std::less<>> ColorProperties;

    bool HasColor(std::string_view property) const {
        return ColorProperties.find(property) != ColorProperties.end();
    }
    // The named colour; the main colour when the material has no such property.
    glm::vec4 GetColor(std::string_view property) const {
        const auto it = ColorProperties.find(property);
        return it != ColorProperties.end() ? it->second : Color;
    }
    void SetColor(std::string_view property, const glm::vec4& value) {
        ColorProperties[std::string(property)] = value;
    }
};

}  // namespace Engine
