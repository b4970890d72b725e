#pragma once
// A game runtime on the shipped content: the game's own type registrations, the project's
// settings (layer plan included) and the engine modules in frame order, with one live scene to
// place templates and shipped scenes' objects in.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/EngineModules.h"
#include "app/GameTypes.h"
#include "platform/animation/AnimatorController.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "tests/support/SourceTree.h"

namespace GameTest {

// The names of the objects whose colliders began touching this object, solid or trigger.
struct TouchLog final : Engine::Component {
    std::set<std::string> touched;
    void OnCollisionBegin(const Engine::Collision& collision) override {
        touched.insert(collision.OtherCollider->Owner().Name());
    }
    void OnTriggerBegin(Engine::Collider& other) override { touched.insert(other.Owner().Name()); }
};

// The shipped project and assets loaded into `runtime`, with the game's own registrations.
struct ShippedContent {
    Engine::TypeRegistry registry = [] {
        Engine::TypeRegistry r;
        Overhead::RegisterGameTypes(r);
        return r;
    }();
    Engine::ContentLoader loader{registry, ContentRoot()};

    explicit ShippedContent(Engine::Runtime& runtime) { loader.LoadProject(runtime); }
};

// The state machine every character shares, as shipped.
inline Engine::AnimatorController& ShippedCharacterMachine(Engine::Runtime& runtime) {
    return runtime.Assets().Load<Engine::AnimatorController>("assets/animation/Character");
}

struct ShippedWorld {
    Engine::Runtime runtime;
    ShippedContent content{runtime};
    Engine::ContentLoader& loader = content.loader;
    std::optional<Overhead::EngineModules> modules;
    Engine::Scene* scene = nullptr;

    ShippedWorld() {
        modules.emplace(runtime);
        scene = &runtime.CreateScene("World");
    }

    Engine::SceneObject& Place(const std::string& templatePath, const glm::vec3& position) {
        Engine::SceneObject& root = loader.Instantiate(templatePath, *scene);
        root.GetTransform().SetPosition(position);
        return root;
    }

    // A `size` × `size` ground whose top is at y = 0; a walkable one is baked into the navigation
    // mesh.
    Engine::SceneObject& Ground(float size = 40.0f, bool walkable = true) {
        Engine::SceneObject& ground = scene->CreateObject("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<Engine::BoxCollider>().SetSize({size, 1, size});
        if (!walkable) return ground;
        ground.AddComponent<Engine::NavMeshSurface>();
        runtime.Service<Engine::Navigation>().Rebuild();
        return ground;
    }

    void RunSeconds(float seconds) { runtime.RunFrames(static_cast<int>(seconds * 60.0f)); }
};

// The level scenes of the shipped build, in build order: every scene named "Level…".
inline std::vector<std::string> ShippedLevels() {
    const nlohmann::json project = nlohmann::json::parse(std::ifstream(ContentRoot() / "project.json"));
    std::vector<std::string> levels;
    for (const nlohmann::json& scene : project.at("buildScenes")) {
        const std::string name = scene.get<std::string>();
        if (name.starts_with("Level")) levels.push_back(name);
    }
    return levels;
}

// Runs `check` on each shipped level, loaded on its own into a fresh world and settled for a
// few frames (enemies off their platforms, people on the mesh).
inline void ForEachShippedLevel(const std::function<void(ShippedWorld&, Engine::Scene& level)>& check) {
    for (const std::string& name : ShippedLevels()) {
        SCOPED_TRACE(name);
        ShippedWorld world;
        world.runtime.LoadScene(name, Engine::LoadMode::Additive);
        world.runtime.RunFrames(3);
        check(world, *world.runtime.GetSceneByName(name));
    }
}

}  // namespace GameTest
