#pragma once
// Lookups of the loaded scenes that gameplay makes by the designers' tags, trace lines of
// gameplay moments, and the ground-plane distance gameplay measures its reaches in.

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/core/SceneObject.h"

namespace GameAssets::Scripts {

// The first active object carrying `tag`, in scene load order and then hierarchy order;
// throws MissingReferenceError when there is none.
Engine::SceneObject& FindWithTag(std::string_view tag);

// A trace line of `kind` when the run is traced; nothing otherwise.
void RecordMoment(std::string_view kind, const nlohmann::json& fields);
// A vector for a trace line, rounded to 1e-4 so that lines stay readable.
nlohmann::json TraceVector(const glm::vec3& v);

// How far apart `a` and `b` are on the ground plane: heights (Y) do not count.
inline float GroundDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace GameAssets::Scripts
