/*
 * Finds tagged objects in the loaded scenes and writes trace lines for gameplay, asking the
 * current runtime afresh on each call.
 */
#include "gameplay/config/SceneSearch.h"

#include <cmath>
#include <string>

#include "platform/core/Errors.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

namespace GameAssets::Scripts {

Engine::SceneObject& FindWithTag(std::string_view tag) {
    for (Engine::Scene* scene : Engine::Runtime::Current().LoadedScenes()) {
        for (Engine::SceneObject* root : scene->RootObjects()) {
            Engine::SceneObject* found = nullptr;
            root->VisitHierarchy(false, [&](const Engine::SceneObject& o) {
                // An object already due for destruction is passed over, so another one with the
                // same tag can still be found.
                if (o.CompareTag(tag) && !o.IsDestroyPending()) found = const_cast<Engine::SceneObject*>(&o);
                return found == nullptr;
            });
            if (found) return *found;
        }
    }
    throw Engine::MissingReferenceError("No active object tagged '" + std::string(tag) +
                                        "' in the loaded scenes");
}

void RecordMoment(std::string_view kind, const nlohmann::json& fields) {
    Engine::Trace& trace = Engine::Runtime::Current().Trace();
    if (trace.IsOn()) trace.Record(kind, fields);
}

nlohmann::json TraceVector(const glm::vec3& v) {
    // Rounded in double, because a float result would show stray digits once widened for the line:
    // 1.23456 becomes 1.2346.
    const auto round = [](float x) { return std::round(static_cast<double>(x) * 1e4) / 1e4; };
    return {round(v.x), round(v.y), round(v.z)};
}

}  // namespace GameAssets::Scripts
