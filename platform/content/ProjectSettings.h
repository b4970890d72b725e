#pragma once
// Project-wide settings from content/project.json: the build's scene list, the tags, the layer
// names and the layer collision matrix. A runtime service.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/LayerCollisionMatrix.h"

namespace Engine {

struct ProjectSettings {
    std::vector<std::string> BuildScenes;
    std::vector<std::string> Tags{"Untagged"};
    std::array<std::string, 32> LayerNames{};
    // Everything collides unless the project says not; the physics world takes it at start-up.
    LayerCollisionMatrix Layers;
    // Where analytics calls are delivered (an http or https address); empty keeps them queued.
    std::string AnalyticsEndpoint;

    bool HasTag(std::string_view tag) const {
        for (const std::string& t : Tags) {
            if (t == tag) return true;
        }
        return false;
    }
};

}  // namespace Engine
