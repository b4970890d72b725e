#pragma once
// The pieces of a stack-runner course, laid on the road around a StackController: obstacles that
// knock items off the rows, gates that add items, and the finish that counts the items into
// coins. They leave the controller's own rules alone and work only through its public collect
// and remove operations and DisableControls.
//
// Each piece covers the footprint (x and z) of the world box of its object's first collider,
// which also shows the player (and the bot) where it lies; no physics contact is involved, so a
// piece reacts in the physics step an item or the model is first inside that footprint.

#include <cstdint>

#include "gameplay/runner/StackController.h"
#include "platform/core/Component.h"
#include "platform/core/ResponseList.h"
#include "platform/streams/Observable.h"

namespace GameAssets::Scripts {

// An item of either row (never the model) inside the footprint is knocked off with every item
// behind it in its row; the knocked-off items tumble aside and go back to their pool
// `TumbleSeconds` later. A "runner_knock" trace line gives the obstacle, the row and how many fell.
class RunnerObstacle final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.RunnerObstacle")

    static constexpr float TumbleSeconds = 0.6f;

    void OnPhysicsStep() override;

    Engine::Ref<StackController> runner;
};

// The first time the runner's model is inside the footprint, `count` items from the pool
// "Domino" join the back row ("runner_gate" trace line). A gate adds its items once.
class RunnerGate final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.RunnerGate")

    void OnPhysicsStep() override;

    Engine::Ref<StackController> runner;
    int32_t count = 1;

private:
    bool passed = false;
};

// Once the runner's model is inside the footprint the run is over: controls stop and the
// controller is disabled (so its feed adds nothing more), then every `countInterval` seconds one
// item, the back row's last first and then the front row's, leaves its row and counts
// ("runner_count" trace lines with the running count). With all counted, `onCounted` hears the
// coins (`coinsPerItem` per item; designers wire it to the currency's AddCurrency) and GameWon
// is raised, or GameLost when not one item reached the finish.
class RunnerFinish final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.RunnerFinish")

    void OnPhysicsStep() override;

    Engine::Ref<StackController> runner;
    int32_t coinsPerItem = 1;
    float countInterval = 0.05f;
    Engine::ResponseList<int32_t> onCounted;

    int32_t Counted() const { return counted; }

private:
    void CountNext();

    bool reached = false;
    int32_t counted = 0;
    Engine::Subscription counting;
};

}  // namespace GameAssets::Scripts
