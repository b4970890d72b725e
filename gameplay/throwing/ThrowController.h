#pragma once
// The character's hands and its progression, the scene's one ThrowController.
//
// Pick-up: when the character's body starts touching an object tagged "Throwable" while empty-
// handed and the object's level is at most CarryPower, the touching collider goes off, the object
// moves to collisionLayer (8) as a kinematic body and jumps onto the character's head (aimed at
// where the character stands now; on completion it is parented to the character and set on its
// head wherever the character is by then). A person also plays its pick-up animation.
//
// Throw (ThrowObject): only while carrying. A jump still running is completed first, so the object
// is parented and on the head before it leaves; then it is detached, its first collider turned
// on, made dynamic, given the torque right × TorquePower (a force) and the impulse
// forward × ThrowPower × Δt × ThrowPower, and the level badge shows again. The throw always goes
// along the character's forward; the direction argument is accepted and ignored.
//
// Progression: each EnemyKill adds XPAmount; a full bar raises CarryPower by one (never more per
// kill, the surplus is dropped), grows the next bar by half, relabels the badge and raises
// CheckLevels. An "Enemy" trigger contact hides the badge and kills the character, while it can
// be killed (PlayerMovement::CanBeKilled). GameEnd throws whatever is still carried;
// OnFinishReached hides the experience bar. A dead character picks nothing up.
//
// carryingObject, rb and obj keep naming the last thrown object. A missing reference throws at the
// step that needs it, leaving the steps before it done.

#include <cstdint>
#include <glm/glm.hpp>

#include "framework/singletons/MonoSingleton.h"
#include "gameplay/ragdoll/LayerPlan.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace GameAssets::Scripts {

class AnimationController;
class PlayerMovement;
class ThrowableObject;

class ThrowController final : public VornFramework::MonoSingleton<ThrowController> {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.ThrowController")

    static constexpr float FirstBarXp = 50.0f;
    static constexpr float BarGrowth = 0.5f;
    static constexpr float LevelUpEffectHeight = 3.0f;

    // The bar that follows a full bar of `levelXp`: half as long again. The content rules plan a
    // level's carry levels with it, so they rise there as they do in play.
    static constexpr float NextBarXp(float levelXp) { return levelXp + levelXp * BarGrowth; }

    // Stored with the character's template.
    bool IsCarrying = false;
    int32_t CarryPower = 1;

    Engine::Ref<PlayerMovement> playerMovement;
    Engine::Ref<AnimationController> animationController;
    Engine::Ref<Engine::SceneObject> aimIndicator;
    Engine::Ref<Engine::Collider> coll;
    // Its parent object is the level badge.
    Engine::Ref<Engine::RichLabel> levelText;
    // Its parent object is the experience bar.
    Engine::Ref<Engine::Slider> xpSlider;
    // The visual body, squashed when a load lands on the head; may stay empty.
    Engine::Ref<Engine::SceneObject> bodyVisual;

    void ThrowObject(const glm::vec3& direction);

    float CurrentXp() const { return currentXp; }
    float LevelXp() const { return levelXp; }
    Engine::SceneObject* CarryingObject() const { return carryingObject.Get(); }
    ThrowableObject* LastTouched() const { return obj.Get(); }
    const Engine::Tween& PickUpJump() const { return throwObj; }
    // Whether the character has thrown anything on this level (the throw at GameEnd included).
    bool HasThrown() const { return hasThrown; }

    void OnEnable() override;
    void OnCollisionBegin(const Engine::Collision& collision) override;
    void OnTriggerBegin(Engine::Collider& other) override;

private:
    void PickUp(Engine::SceneObject& other, Engine::Collider& touching);
    void OnEnemyKill();
    void OnGameEnd();
    void OnFinishReached();
    void ShowLevelBadge(bool shown);
    void WriteLevelText();

    float currentXp = 0.0f;
    float levelXp = FirstBarXp;
    Engine::Ref<Engine::SceneObject> carryingObject;
    Engine::Ref<Engine::RigidBody> rb;
    Engine::Ref<ThrowableObject> obj;
    Engine::Tween squash;
    Engine::Tween throwObj;
    int32_t collisionLayer = CarriedLayer;
    bool hasThrown = false;
};

}  // namespace GameAssets::Scripts
