/*
 * Steers the runner's model and keeps the two rows of items lined up before and behind it.
 * Initialize puts the model at the head of both rows, then the GameStart event starts the streams:
 * frames turn finger movement into screenDelta, and physics steps turn that into targetPosition,
 * ease the model towards it and let the rows follow. Collect and Remove serve both rows, each row
 * with its own running offset, the distance in z from the model to the row's last place. A collect
 * also starts a wave of scale punches that runs on after the call has returned.
 */
#include "gameplay/runner/StackController.h"

#include <algorithm>
#include <cmath>

#include "flow/state/EventManager.h"
#include "platform/core/Runtime.h"
#include "platform/core/TimeStreams.h"
#include "platform/tween/Tweens.h"
#include "services/feedback/HapticManager.h"
#include "services/pools/PoolManager.h"

namespace GameAssets::Scripts {

namespace {

constexpr double FeedInterval = 0.5;
constexpr float PunchDuration = 0.2f;
constexpr int PunchVibrato = 4;
constexpr float PunchElasticity = 1.0f;
// Share of the remaining way the model covers per second of step time: at a 0.02 s step it closes
// 0.02 × 7.5 = 0.15 of the gap each step.
constexpr float HeadFollow = 7.5f;
// The sideways lag of item i: clamp(step × (14 + 2^(i/10)), 0, 1), so items further down a row
// follow faster and, at a 0.02 s step, rigidly from index 52 on.
float FollowerFraction(size_t index) {
    // For index 10 at a 0.02 s step this is 0.02 × (14 + 2) = 0.32. The upper clamp keeps a far
    // item from overshooting the one ahead of it.
    return std::clamp(
        Engine::Runtime::PhysicsStep * (14.0f + std::pow(2.0f, static_cast<float>(index) / 10.0f)), 0.0f,
        1.0f);
}

// Trace positions to a tenth of a millimetre: enough to follow the steering, and readable.
double Rounded(float value) { return std::round(static_cast<double>(value) * 1e4) / 1e4; }

// Goes from the head outwards, so each item reads the place its predecessor has already taken in
// this step. With the head at x = 1 and the rest at 0, item 1 moves to about 0.30 and item 2 to
// about 0.09. Index 0 is left alone, since ControlStacks moves it.
void FollowRow(const std::vector<Engine::Ref<Engine::SceneObject>>& row) {
    for (size_t i = 1; i < row.size(); ++i) {
        Engine::Transform& item = row[i]->GetTransform();
        glm::vec3 local = item.LocalPosition();
        const float ahead = row[i - 1]->GetTransform().LocalPosition().x;
        local.x += (ahead - local.x) * FollowerFraction(i);
        item.SetLocalPosition(local);
    }
}

}  // namespace

void StackController::Initialize() {
    EventManager::Require().SubscribeEvent(GameEventType::GameStart,
                                           Engine::Action::Bind<&StackController::OnLevelStart>(this));
    // The model has to enter both rows before the first collect, because Collect places items
    // relative to row[0].
    frontStack.push_back(playerModel);
    backStack.push_back(playerModel);
    for (int count = 0; static_cast<float>(count) < startStackCount; ++count) CollectFromPool();
}

void StackController::OnLevelStart() {
    using namespace Engine::Streams;
    // The three control subscriptions are kept so that DisableControls can end them one by one.
    // The feed's is not kept, so it ends only when the component is disabled.
    touchDisposable =
        TakeUntilDisable(EveryFrame(), *this).Subscribe([this](const Engine::Unit&) { ListenToFingers(); });
    horizontalMovement = TakeUntilDisable(EveryPhysicsStep(), *this).Subscribe([this](const Engine::Unit&) {
        ControlStacks();
    });
    forwardMovement =
        TakeUntilDisable(EveryPhysicsStep(), *this).Subscribe([this](const Engine::Unit&) { MoveForward(); });
    TakeUntilDisable(Interval(FeedInterval), *this).Subscribe([this](const Engine::Unit&) {
        CollectFromPool();
    });
}

void StackController::ListenToFingers() {
    fingers.clear();
    for (const Engine::Finger& finger : Engine::Input::Current().Fingers()) {
        if (!finger.StartedOverGui) fingers.push_back(finger);
    }
    // Starts from zero each frame, so lifting all fingers stops the target. The average keeps a
    // second finger from doubling the steering: deltas of 10 and 30 give 20.
    screenDelta = glm::vec2(0.0f);
    for (const Engine::Finger& finger : fingers) screenDelta += finger.ScaledDelta();
    if (!fingers.empty()) screenDelta /= static_cast<float>(fingers.size());
}

// Moves the runner's own object; the items are its children and come along, which is why the
// steering works in local positions. A forwardSpeed of 2 gives 0.2 units per step.
void StackController::MoveForward() {
    Engine::Transform& transform = GetTransform();
    // Not scaled by time: the pace follows the physics step rate.
    transform.SetPosition(transform.Position() + glm::vec3(0, 0, 1) * forwardSpeed / 10.0f);
}

void StackController::ControlStacks() {
    // The two divisors together make 1000: a delta of 50 with a sensitivity of 10 shifts the
    // target by 0.5 units in this step.
    const float amount = screenDelta.x * sensitivity / 10.0f;
    targetPosition += glm::vec3(1, 0, 0) * amount / 100.0f;
    if (targetPosition.x < minXPos) {
        targetPosition.x = minXPos;
    } else if (targetPosition.x > maxXPos) {
        targetPosition.x = maxXPos;
    }
    Engine::Transform& head = frontStack[0]->GetTransform();
    const float t0 = std::clamp(Engine::Runtime::PhysicsStep * HeadFollow, 0.0f, 1.0f);
    // Only x of the target ever changes, so this also draws the model's local y and z towards 0.
    // The same object heads the back row, so moving it once serves both rows.
    head.SetLocalPosition(head.LocalPosition() + (targetPosition - head.LocalPosition()) * t0);
    FollowRow(frontStack);
    FollowRow(backStack);
    TraceSteering(head.LocalPosition().x);
}

void StackController::TraceSteering(float modelX) {
    constexpr float Visible = 0.001f;
    // Compares with the last traced values and not with the last step's, so a slow drift adds up
    // until it is worth a line.
    if (std::abs(targetPosition.x - tracedTargetX) < Visible && std::abs(modelX - tracedModelX) < Visible)
        return;
    tracedTargetX = targetPosition.x;
    tracedModelX = modelX;
    Engine::Trace& trace = Engine::Runtime::Current().Trace();
    if (trace.IsOn())
        trace.Record("runner_steer", {{"target", Rounded(targetPosition.x)}, {"model", Rounded(modelX)}});
}

void StackController::CollectFromPool() {
    // The position given here doesn't last: Collect sets the local one once the item is a child of
    // the runner.
    Engine::SceneObject* item =
        PoolManager::Require().GetFromPool(PoolName, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    if (item) CollectBackStack(item);
}

void StackController::CollectFrontStack(Engine::Ref<Engine::SceneObject> stack) {
    Collect(frontStack, "front", currentFrontStackOffset, frontStackOffset, *stack);
}

void StackController::CollectBackStack(Engine::Ref<Engine::SceneObject> stack) {
    // The negated spacing makes the back row grow towards -z, against the direction of travel,
    // when backStackOffset is positive; the front row grows towards +z.
    Collect(backStack, "back", currentBackStackOffset, -backStackOffset, *stack);
}

void StackController::Collect(Row& row, const char* rowName, float& currentOffset, float spacingStep,
                              Engine::SceneObject& stack) {
    HapticManager::Require().HapticFeedback(HapticType::Light);
    row.push_back(&stack);
    Engine::Trace& trace = Engine::Runtime::Current().Trace();
    if (trace.IsOn()) trace.Record("runner_collect", {{"row", rowName}, {"count", row.size()}});
    stack.SetParent(&Owner(), true);
    // The offset advances before it is used, so the first item sits one spacing from the model:
    // with a step of 0.5 the items land at 0.5, 1.0 and 1.5. In x the item starts level with the
    // model and not with the row's tail.
    currentOffset += spacingStep;
    stack.GetTransform().SetLocalPosition(row[0]->GetTransform().LocalPosition() +
                                          glm::vec3(0, 0, currentOffset));
    StartWave(row);
}

void StackController::StartWave(Row& row) {
    const size_t count = row.size();
    // A row holding only the model has nothing to punch.
    if (count < 2) return;
    // The wave outlives a disabled component, but never its destruction (the rows go with it).
    auto index = std::make_shared<size_t>(count - 1);
    const auto wave = Engine::Streams::Interval(waveFrequency).Take(static_cast<int>(count - 1));
    // With four entries the index starts at 3 and the stream ticks three times, punching 3, 2 and
    // 1, so the model is never punched. Ticks come waveFrequency seconds apart. The captured row
    // must be one of the two member rows, since the wave outlasts the caller.
    Engine::Streams::TakeUntilDestroy(wave, *this).Subscribe([this, &row, index](const Engine::Unit&) {
        if (*index < row.size() && row[*index]) Punch(*row[*index]);
        --*index;
    });
}

void StackController::Punch(Engine::SceneObject& item) {
    // Finished punches say nothing any more; dropping them keeps the search short.
    std::erase_if(scalePunches, [](const Engine::Tween& tween) { return !tween.IsActive(); });
    const auto previous =
        std::find_if(scalePunches.begin(), scalePunches.end(),
                     [&](const Engine::Tween& tween) { return tween.Target().Get() == &item; });
    if (previous != scalePunches.end()) {
        // Copied first, because erasing invalidates the iterator. The old punch has to be
        // completed before LocalScale is read below, or the new one would start from a
        // half-punched scale and the item would drift in size.
        Engine::Tween finished = *previous;
        scalePunches.erase(previous);
        finished.Complete();  // back to the scale the punch started from
    }
    const glm::vec3 punch = item.GetTransform().LocalScale() * wavePunchScale;
    scalePunches.push_back(
        Engine::Tweens::PunchScale(item, punch, PunchDuration, PunchVibrato, PunchElasticity));
}

void StackController::RemoveFromFrontStack(Engine::SceneObject& removedStack, bool killRemaining) {
    Remove(frontStack, currentFrontStackOffset, frontStackOffset, removedStack, killRemaining);
}

void StackController::RemoveFromBackStack(Engine::SceneObject& removedStack, bool killRemaining) {
    Remove(backStack, currentBackStackOffset, -backStackOffset, removedStack, killRemaining);
}

void StackController::Remove(Row& row, float& currentOffset, float spacingStep, Engine::SceneObject& removed,
                             bool killRemaining) {
    const auto found =
        std::find_if(row.begin(), row.end(), [&](const auto& item) { return item.Get() == &removed; });
    // An object that isn't in the row, or has already left it, changes nothing.
    if (found == row.end()) return;
    if (!killRemaining) {
        removed.SetParent(nullptr, true);
        currentOffset -= spacingStep;
        row.erase(found);
        return;
    }
    // Cutting at the model would take the whole row with it.
    if (found == row.begin()) return;
    // The offset goes back one spacing per item. With a spacing of 0.5 and five items it stands at
    // 2.5; a cut at index 3 drops three and leaves 1.0, so the next collect lands at 1.5, where
    // index 3 was.
    for (auto it = found; it != row.end(); ++it) {
        (*it)->SetParent(nullptr, true);
        currentOffset -= spacingStep;
    }
    row.erase(found, row.end());
}

void StackController::DisableControls() {
    forwardMovement.Dispose();
    horizontalMovement.Dispose();
    touchDisposable.Dispose();
}

}  // namespace GameAssets::Scripts
