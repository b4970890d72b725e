#pragma once
// The stack runner: a second, self-contained control scheme. The runner moves forward on its own
// every physics step while a finger dragged sideways steers its model; collected items line up in
// a front row and a back row, each item following the one ahead of it sideways with a lag that
// shrinks down the row, so a row sways like a snake. Every collect runs a punch-scale wave from
// the newest item of that row towards the model. From the start of play an item of the pool
// "Domino" joins the back row every half second, for as long as the component is enabled.
//
// Contracts: index 0 of both rows is `playerModel`, which must stay there (removing it breaks
// steering and placement). Items are made children of the runner's root object; the rows only
// name them. A collect whose pool yields nothing is skipped. A wave addresses items by index from
// the row's end as it was when the wave began; an index the row has meanwhile lost is passed over.
// Every collect asks the scene's HapticManager for a light pattern, so the player's vibration
// switch holds here too; a scene without one cannot collect (the scene check says so).

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/streams/Observable.h"
#include "platform/tween/Tween.h"

namespace GameAssets::Scripts {

class StackController final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.StackController")

    static constexpr const char* PoolName = "Domino";

    void OnFirstFrame() override { Initialize(); }

    // Subscribes the level start to GameStart and fills the back row with the starting items.
    void Initialize();
    void CollectFrontStack(Engine::Ref<Engine::SceneObject> stack);
    void CollectBackStack(Engine::Ref<Engine::SceneObject> stack);
    // Takes `removedStack` out of its row, or with `killRemaining` it and every item after it (the
    // model itself never: a call naming index 0 with `killRemaining` changes nothing). Removed
    // items are detached where they stand; later collects fill the places they left.
    void RemoveFromFrontStack(Engine::SceneObject& removedStack, bool killRemaining);
    void RemoveFromBackStack(Engine::SceneObject& removedStack, bool killRemaining);
    // Stops forward motion, steering and finger listening; the feed and running waves go on.
    void DisableControls();

    // Stack Settings
    Engine::Ref<Engine::SceneObject> playerModel;
    float frontStackOffset = 0.0f;
    float backStackOffset = 0.0f;
    // Compared with a running whole count, so 2.5 gives three items.
    float startStackCount = 0.0f;
    // Player Settings
    float maxXPos = 0.0f;
    float minXPos = 0.0f;
    // World units per physics step, times 10.
    float forwardSpeed = 0.0f;
    float sensitivity = 0.0f;
    // Wave Settings
    float waveFrequency = 0.0f;
    float wavePunchScale = 0.0f;

    // State, for tests and tools.
    const glm::vec3& TargetPosition() const { return targetPosition; }
    const std::vector<Engine::Ref<Engine::SceneObject>>& FrontStack() const { return frontStack; }
    const std::vector<Engine::Ref<Engine::SceneObject>>& BackStack() const { return backStack; }
    float CurrentBackStackOffset() const { return currentBackStackOffset; }
    float CurrentFrontStackOffset() const { return currentFrontStackOffset; }

private:
    using Row = std::vector<Engine::Ref<Engine::SceneObject>>;

    void OnLevelStart();
    void ListenToFingers();
    void MoveForward();
    void ControlStacks();
    // Places `stack` one spacing past the row's last place, then starts a wave over the row.
    // Each collect is a "runner_collect" trace line with the row and its new count.
    void Collect(Row& row, const char* rowName, float& currentOffset, float spacingStep,
                 Engine::SceneObject& stack);
    // A "runner_steer" trace line whenever the steering target or the model has visibly moved.
    void TraceSteering(float modelX);
    void Remove(Row& row, float& currentOffset, float spacingStep, Engine::SceneObject& removed,
                bool killRemaining);
    void CollectFromPool();
    void StartWave(Row& row);
    void Punch(Engine::SceneObject& item);

    float currentFrontStackOffset = 0.0f;
    float currentBackStackOffset = 0.0f;
    glm::vec3 targetPosition{0.0f};
    glm::vec2 screenDelta{0.0f};
    std::vector<Engine::Finger> fingers;
    Row frontStack;
    Row backStack;
    std::vector<Engine::Tween> scalePunches;
    Engine::Subscription touchDisposable;
    Engine::Subscription horizontalMovement;
    Engine::Subscription forwardMovement;
    float tracedTargetX = 0.0f;
    float tracedModelX = 0.0f;
};

}  // namespace GameAssets::Scripts
