#pragma once
// Drives the player's character from the on-screen joystick while a level is played.
//
// Each frame from GameStart until GameEnd (or until the component is disabled, or the character
// dies) the movement step runs, in this order: read the joystick; move by (h, 0, v) × speed × Δt
// in world axes, whatever the camera's angle, never changing the height; then either, while
// steered (h or v exactly non-zero), pick the run or carry animation, store the direction (h, 0, v)
// and turn towards it, or, at rest, stop the animations, finish the last turn towards the stored
// direction and ask ThrowController to throw, which it does only when something is carried. So
// letting go of the joystick throws in that very frame, along the facing reached after the turn.
// The turn is a spherical interpolation by GameConfig.RotateSpeed × Δt (clamped to 0…1); the stored
// direction is zero until the joystick first moves, which faces world forward.
//
// The stream cannot restart within one life of the component: after GameEnd the character stands
// until the component is enabled again (a new level). Movement writes the transform directly;
// the rigid body's constraints are touched only at the finish line.
//
// The finish line is not guarded: every "Finish" trigger contact repeats the finish steps. A level
// attempt has one result: EndGame loses only a character that is alive in a level not yet won. A
// missing reference throws at the step that needs it, leaving the steps before it done.

#include <glm/glm.hpp>

#include "gameplay/animation/AnimationController.h"
#include "platform/core/Component.h"
#include "platform/physics/RigidBody.h"
#include "platform/streams/Observable.h"
#include "platform/ui/Joystick.h"

namespace GameAssets::Scripts {

class PlayerMovement final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.PlayerMovement")

    static constexpr int TargetFrameRate = 60;
    static constexpr float KnockBackDistance = 1.6f;
    static constexpr float KnockBackHop = 0.7f;
    static constexpr float KnockBackSeconds = 0.35f;

    Engine::Ref<Engine::Joystick> dynamicJoystick;
    Engine::Ref<AnimationController> animationController;
    Engine::Ref<Engine::RigidBody> rigidbody;

    // Kills the character and loses the level: isDead, GameManager.LoseGame (GameLost, GameEnd),
    // the joystick component off (its object stays visible), the death animation, and a hop
    // backwards away from what it faced (the enemy that caught it). Does nothing unless
    // CanBeKilled().
    void EndGame();
    // False once the character is dead or the level has been won (GameWon).
    bool CanBeKilled() const { return !isDead && !levelWon; }
    // Applies from the next movement step; kept until the component is enabled again.
    void SetSpeed(float value) { speed = value; }

    float Speed() const { return speed; }
    bool IsDead() const { return isDead; }
    const glm::vec3& Direction() const { return direction; }

    void OnEnable() override;
    void OnTriggerBegin(Engine::Collider& other) override;

private:
    void MovementStep();
    void TurnTowardsDirection(float deltaTime);
    void ReachFinish();
    void OnGameWon() { levelWon = true; }
    void KnockBack();

    glm::vec3 direction{0.0f};
    bool isDead = false;
    bool levelWon = false;
    float speed = 0.0f;
};

}  // namespace GameAssets::Scripts
