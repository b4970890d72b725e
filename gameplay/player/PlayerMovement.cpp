/*
 * Turns joystick input into movement, animation and throws, and ends the level at the finish line
 * or on death. Enabling builds one frame stream that drives the movement step; trigger contacts
 * and calls to EndGame come in beside it. The isDead flag stops the steps, and together with
 * levelWon it decides whether a death still counts.
 */
#include "gameplay/player/PlayerMovement.h"

#include "flow/state/EventManager.h"
#include "flow/state/GameManager.h"
#include "gameplay/config/GameConfig.h"
#include "gameplay/config/Tags.h"
#include "gameplay/throwing/ThrowController.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TimeStreams.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"

namespace GameAssets::Scripts {

void PlayerMovement::OnEnable() {
    speed = GameConfig::Require().PlayerSpeed;
    Engine::Runtime::Current().SetTargetFrameRate(TargetFrameRate);
    EventManager& events = EventManager::Require();
    const auto frames = Engine::Streams::EveryFrame()
                            .SkipUntil(events.GetEvent(GameEventType::GameStart).AsObservable())
                            .TakeUntil(events.GetEvent(GameEventType::GameEnd).AsObservable());
    // isDead is tested again on each frame, so a death stops movement without relying on the
    // GameEnd event.
    Engine::Streams::TakeUntilDisable(frames, *this)
        .Where([this](const Engine::Unit&) { return !isDead; })
        .Subscribe([this](const Engine::Unit&) { MovementStep(); });
    events.SubscribeEvent(GameEventType::GameWon, Engine::Action::Bind<&PlayerMovement::OnGameWon>(this));
}

void PlayerMovement::MovementStep() {
    const float h = dynamicJoystick->Horizontal();
    const float v = dynamicJoystick->Vertical();
    const float deltaTime = Engine::Runtime::Current().Time().deltaTime;
    Engine::Transform& transform = GetTransform();
    // With h = 0.6, v = 0.8, speed 5 and a frame of 0.02 s the step is (0.06, 0, 0.08).
    transform.SetPosition(transform.Position() +
                          glm::vec3(h * speed * deltaTime, 0.0f, v * speed * deltaTime));

    if (v != 0.0f || h != 0.0f) {
        if (ThrowController::Require().IsCarrying) {
            animationController->RunningCarryAnimation(true);
        } else {
            animationController->RunningCarryAnimation(false);
            animationController->RunAnimation(true);
        }
        // Stored only while steered, so the branch at rest still has the last heading to turn to.
        direction = glm::vec3(h, 0.0f, v);
        TurnTowardsDirection(deltaTime);
    } else {
        animationController->RunAnimation(false);
        animationController->RunningCarryAnimation(false);
        TurnTowardsDirection(deltaTime);
        // The argument does not steer the throw; the character's facing does.
        ThrowController::Require().ThrowObject(direction);
    }
}

void PlayerMovement::TurnTowardsDirection(float deltaTime) {
    Engine::Transform& transform = GetTransform();
    const glm::quat facing = Engine::LookRotation(direction, {0.0f, 1.0f, 0.0f});
    // The factor is a share of the angle still left: RotateSpeed 10 and 0.02 s give 0.2, so 90
    // degrees become 72, then about 58.
    transform.SetRotation(
        Engine::Slerp(transform.Rotation(), facing, GameConfig::Require().RotateSpeed * deltaTime));
}

void PlayerMovement::OnTriggerBegin(Engine::Collider& other) {
    if (other.Owner().CompareTag(Tags::Finish)) ReachFinish();
}

void PlayerMovement::ReachFinish() {
    dynamicJoystick->Owner().SetActive(false);
    animationController->IdleCarryAnimation();
    rigidbody->SetConstraints(Engine::RigidBodyConstraints::FreezeAll);
    EventManager& events = EventManager::Require();
    events.RaiseEvent(GameEventType::OnFinishReached);
    // GameEnd also ends the frame stream built in OnEnable, so no movement step follows the
    // finish.
    events.RaiseEvent(GameEventType::GameEnd);
}

void PlayerMovement::EndGame() {
    if (!CanBeKilled()) return;
    // Set before LoseGame, so a further call made while the loss is being handled fails
    // CanBeKilled and returns.
    isDead = true;
    GameManager::Require().LoseGame();
    dynamicJoystick->SetEnabled(false);
    animationController->PlayerDieAnimation();
    KnockBack();
}

void PlayerMovement::KnockBack() {
    // Thrown back from the blow in one short hop, landing where it falls.
    Engine::Transform& transform = GetTransform();
    // From (0, 0, 5) facing +z, the landing point is (0, 0, 3.4).
    const glm::vec3 back = transform.Position() - transform.Forward() * KnockBackDistance;
    Engine::Tweens::Jump(Owner(), back, KnockBackHop, 1, KnockBackSeconds).SetEase(Engine::Ease::OutQuad);
}

}  // namespace GameAssets::Scripts
