#pragma once
// The game as it is played: the shipped content with the game's registrations and engine modules,
// the Game scene loaded and Level1 on top of it, driven through the player's own input (a tap to
// start, scripted joystick values). Objects a test needs are placed in the level scene.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "flow/state/EventManager.h"
#include "gameplay/enemies/Enemy.h"
#include "gameplay/enemies/EnemyHandler.h"
#include "gameplay/player/PlayerMovement.h"
#include "gameplay/throwing/ThrowController.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/input/Input.h"
#include "services/pools/PoolManager.h"
#include "tests/support/ShippedWorld.h"

namespace GameTest {

struct PlayWorld {
    Engine::TypeRegistry registry = [] {
        Engine::TypeRegistry r;
        Overhead::RegisterGameTypes(r);
        return r;
    }();
    Engine::Runtime runtime;
    Engine::ContentLoader loader{registry, ContentRoot()};
    std::optional<Overhead::EngineModules> modules;
    Engine::Scene* game = nullptr;
    Engine::Scene* level = nullptr;
    Engine::SceneObject* player = nullptr;
    GameAssets::Scripts::PlayerMovement* movement = nullptr;
    GameAssets::Scripts::ThrowController* hands = nullptr;

    PlayWorld() {
        runtime.Trace().KeepInMemory(true);
        runtime.Service<Engine::TemplateLibrary>().SetLoader(&loader);
        loader.LoadProject(runtime);
        modules.emplace(runtime);
        runtime.LoadScene("Game", Engine::LoadMode::Single);
        for (int frame = 0; frame < 10 && !level; ++frame) {
            runtime.RunFrame();
            level = runtime.GetSceneByName("Level1");
        }
        EXPECT_NE(level, nullptr) << "the level manager loads Level1";
        game = runtime.GetSceneByName("Game");
        player = game->FindObject("Player");
        movement = player->GetComponent<GameAssets::Scripts::PlayerMovement>();
        hands = player->GetComponent<GameAssets::Scripts::ThrowController>();
    }

    // A tap below the title starts the level, as the player does.
    void Start() {
        Engine::Input& input = Engine::Input::Current();
        input.InjectFingerDown(0, {540, 1700});
        runtime.RunFrame();
        input.InjectFingerUp(0);
        runtime.RunFrame();
    }

    void Steer(float h, float v) { Engine::Input::Current().InjectJoystick(h, v); }

    // Starts the level and walks straight ahead until the character carries what it bumped into;
    // false when it carries nothing within two seconds. The joystick is left held forward.
    bool StartAndLiftWhatLiesAhead() {
        Start();
        Steer(0.0f, 1.0f);
        return RunUntil([this] { return hands->IsCarrying; }, 120);
    }

    Engine::SceneObject& Place(const std::string& templatePath, const glm::vec3& position) {
        Engine::SceneObject& root = loader.Instantiate(templatePath, *level);
        root.GetTransform().SetPosition(position);
        return root;
    }

    // An enemy placed in the level and tracked, so that it chases as the level's own do.
    GameAssets::Scripts::Enemy& PlaceEnemy(const glm::vec3& position) {
        auto& enemy =
            *Place("templates/characters/Enemy", position).GetComponent<GameAssets::Scripts::Enemy>();
        GameAssets::Scripts::EnemyHandler::Require().enemys.emplace_back(enemy);
        return enemy;
    }

    GameAssets::Scripts::EventManager& Events() { return GameAssets::Scripts::EventManager::Require(); }

    // Runs frames until `done` holds (true) or `limit` frames have passed (false).
    template <typename Condition>
    bool RunUntil(Condition done, int limit = 300) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            runtime.RunFrame();
        }
        return done();
    }

    // Copies of the pool effect `name` in use now.
    std::vector<Engine::SceneObject*> ActiveCopies(std::string_view name) {
        // By the pool's own list: a copy handed out under a parent is no child of the manager.
        std::vector<Engine::SceneObject*> active;
        const GameAssets::Scripts::PoolManager& manager = GameAssets::Scripts::PoolManager::Require();
        for (size_t pool = 0; pool < manager.pools.size(); ++pool) {
            if (manager.pools[pool].Name != name) continue;
            for (const Engine::Ref<Engine::SceneObject>& copy : manager.PooledItems()[pool]) {
                if (copy && copy->ActiveInHierarchy()) active.push_back(copy.Get());
            }
        }
        return active;
    }

    uint64_t Frame() const { return runtime.Time().frameCount; }

    // Trace lines of `kind`, parsed.
    std::vector<nlohmann::json> Traced(const std::string& kind) {
        std::vector<nlohmann::json> lines;
        for (const std::string& text : runtime.Trace().Lines()) {
            nlohmann::json line = nlohmann::json::parse(text);
            if (line["kind"] == kind) lines.push_back(std::move(line));
        }
        return lines;
    }

    // Trace lines of `kind` whose `field` reads `value`.
    size_t Counted(const std::string& kind, const char* field, std::string_view value) {
        size_t count = 0;
        for (const auto& line : Traced(kind)) count += line.value(field, "") == value;
        return count;
    }
    size_t Raised(std::string_view event) { return Counted("raise", "event", event); }
};

}  // namespace GameTest
