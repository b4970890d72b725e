/*
 * Plays the pieces of a runner course against the player's two item rows: obstacles knock items
 * off, gates add items from the pool, and the finish counts what is left. On each physics step a
 * piece tests positions against its own collider's bounds, and it changes the rows through the
 * stack controller. Entry 0 of a row is the model, so items start at index 1. A gate and the
 * finish act once, guarded by a flag, while an obstacle can strike again. After the finish, a
 * timed stream takes over and decides the result.
 */
#include "gameplay/runner/RunnerCourse.h"

#include <optional>
#include <vector>

#include "flow/state/EventManager.h"
#include "platform/core/Runtime.h"
#include "platform/core/TimeStreams.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"
#include "services/pools/PoolManager.h"

namespace GameAssets::Scripts {

namespace {

std::optional<Engine::Bounds> Footprint(const Engine::Component& piece) {
    const Engine::Collider* collider = piece.Owner().GetComponent<Engine::Collider>();
    // Without a collider there is no footprint, and the callers then do nothing.
    if (!collider) return std::nullopt;
    return collider->WorldBounds();
}

bool Covers(const Engine::Bounds& footprint, const glm::vec3& point) {
    // Height is ignored, so an item high in a stack is hit like a low one; points on the edge
    // count as inside.
    return point.x >= footprint.Min.x && point.x <= footprint.Max.x && point.z >= footprint.Min.z &&
           point.z <= footprint.Max.z;
}

void Record(const char* kind, const nlohmann::json& fields) {
    Engine::Trace& trace = Engine::Runtime::Current().Trace();
    if (trace.IsOn()) trace.Record(kind, fields);
}

// The index of the first item (past the model) of `row` inside `footprint`; 0 when none is.
size_t FirstCovered(const std::vector<Engine::Ref<Engine::SceneObject>>& row,
                    const Engine::Bounds& footprint) {
    for (size_t i = 1; i < row.size(); ++i) {
        if (row[i] && Covers(footprint, row[i]->GetTransform().Position())) return i;
    }
    return 0;
}

// A knocked-off item hops aside (`side` 1: to the right), tips over and, once it lies still,
// goes back to its pool.
void Tumble(Engine::SceneObject& item, float side) {
    constexpr float Aside = 1.2f;
    constexpr float HopPower = 0.8f;
    constexpr float Fall = 0.4f;
    const glm::vec3 at = item.GetTransform().Position();
    // From x = 2 with side -1 the item lands at x = 0.8, at its old height and depth.
    Engine::Tweens::Jump(item, {at.x + side * Aside, at.y, at.z}, HopPower, 1, Fall);
    Engine::Tweens::Rotate(item, {90.0f, 0.0f, side * 30.0f}, Fall);
    PoolManager::Require().ReturnToPool(item, RunnerObstacle::TumbleSeconds);
}

}  // namespace

void RunnerObstacle::OnPhysicsStep() {
    const auto footprint = Footprint(*this);
    if (!footprint || !runner) return;
    StackController& stacks = *runner;
    for (const bool front : {true, false}) {
        const auto& row = front ? stacks.FrontStack() : stacks.BackStack();
        const size_t first = FirstCovered(row, *footprint);
        if (first == 0) continue;
        // Copied before the removal, which changes the row. Everything from the first covered item
        // to the end falls: in model, a, b, c with b covered, b and c do.
        const std::vector<Engine::Ref<Engine::SceneObject>> knocked(
            row.begin() + static_cast<std::ptrdiff_t>(first), row.end());
        if (front) {
            stacks.RemoveFromFrontStack(*knocked.front(), true);
        } else {
            stacks.RemoveFromBackStack(*knocked.front(), true);
        }
        for (size_t i = 0; i < knocked.size(); ++i) {
            if (knocked[i]) Tumble(*knocked[i], i % 2 == 0 ? 1.0f : -1.0f);
        }
        Record("runner_knock",
               {{"obstacle", Owner().Path()}, {"row", front ? "front" : "back"}, {"count", knocked.size()}});
    }
}

void RunnerGate::OnPhysicsStep() {
    if (passed || !runner || !runner->playerModel) return;
    const auto footprint = Footprint(*this);
    if (!footprint || !Covers(*footprint, runner->playerModel->GetTransform().Position())) return;
    // Set at once, so the gate pays out a single time however many steps the player spends inside
    // it.
    passed = true;
    for (int32_t i = 0; i < count; ++i) {
        Engine::SceneObject* item = PoolManager::Require().GetFromPool(
            StackController::PoolName, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        // The pool may give nothing, in which case that item is left out.
        if (item) runner->CollectBackStack(item);
    }
    Record("runner_gate", {{"gate", Owner().Path()}, {"count", count}});
}

void RunnerFinish::OnPhysicsStep() {
    if (reached || !runner || !runner->playerModel) return;
    const auto footprint = Footprint(*this);
    if (!footprint || !Covers(*footprint, runner->playerModel->GetTransform().Position())) return;
    reached = true;
    runner->DisableControls();
    runner->SetEnabled(false);
    // The 2 takes off the model in each row: rows of 4 and 3 entries record 5 items.
    Record("runner_finish", {{"items", runner->BackStack().size() + runner->FrontStack().size() - 2}});
    counting = Engine::Streams::TakeUntilDisable(Engine::Streams::Interval(countInterval), *this)
                   .Subscribe([this](const Engine::Unit&) { CountNext(); });
}

void RunnerFinish::CountNext() {
    StackController& stacks = *runner;
    // The back row is emptied before the front one; a size of 1 means that only the model is left.
    const bool back = stacks.BackStack().size() > 1;
    const auto& row = back ? stacks.BackStack() : stacks.FrontStack();
    if (row.size() > 1) {
        // Refers to the object, not to its slot in the row, so it can still be used after the
        // removal.
        Engine::SceneObject& item = *row.back();
        if (back) {
            stacks.RemoveFromBackStack(item, false);
        } else {
            stacks.RemoveFromFrontStack(item, false);
        }
        item.SetActive(false);
        ++counted;
        Record("runner_count", {{"count", counted}});
        return;
    }
    // Reached on the first tick that finds no item, so 5 items take five ticks and the result
    // comes on the sixth.
    counting.Dispose();
    // The coins go out before the result: 3 items at 10 coins each give 30. With nothing counted
    // the level is lost.
    onCounted.Invoke(counted * coinsPerItem);
    EventManager::Require().RaiseEvent(counted > 0 ? GameEventType::GameWon : GameEventType::GameLost);
}

}  // namespace GameAssets::Scripts
