/*
 * Lets the character pick up a throwable by touching it, carry it overhead and throw it, and turns
 * enemy kills into carry levels. A collision leads to PickUp, which takes the object out of
 * physics and lifts it with a jump tween; ThrowObject undoes those steps and adds the impulse.
 * IsCarrying guards both ends, so one object is held at a time. OnEnemyKill fills the experience
 * bar and, when it is full, raises CarryPower and then CheckLevels, on which the throwables
 * compare their level again.
 */
#include "gameplay/throwing/ThrowController.h"

#include <cmath>
#include <string>

#include "flow/state/EventManager.h"
#include "gameplay/animation/AnimationController.h"
#include "gameplay/config/GameConfig.h"
#include "gameplay/config/Tags.h"
#include "gameplay/people/PeopleAnimation.h"
#include "gameplay/player/PlayerMovement.h"
#include "gameplay/throwables/ThrowableObject.h"
#include "platform/core/Errors.h"
#include "platform/core/Runtime.h"
#include "platform/tween/Tweens.h"
#include "services/pools/PoolManager.h"

namespace GameAssets::Scripts {

namespace {

constexpr std::string_view LevelUpPool = "LevelUp";
constexpr std::string_view LevelSuffix = " lv.";
const glm::vec3 PickUpSquash{0.2f, -0.25f, 0.2f};

// Rounded to 1e-4 so that trace lines stay readable; the run itself keeps full precision.
nlohmann::json Vector(const glm::vec3& v) {
    const auto round = [](float x) { return std::round(static_cast<double>(x) * 1e4) / 1e4; };
    return {round(v.x), round(v.y), round(v.z)};
}

// Callers build the fields before this check, so their cost is paid even with tracing off.
void Record(std::string_view kind, const nlohmann::json& fields) {
    Engine::Trace& trace = Engine::Runtime::Current().Trace();
    if (trace.IsOn()) trace.Record(kind, fields);
}

}  // namespace

void ThrowController::OnEnable() {
    EventManager& events = EventManager::Require();
    events.SubscribeEvent(GameEventType::EnemyKill,
                          Engine::Action::Bind<&ThrowController::OnEnemyKill>(this));
    // Sets the bar's range before its value, and starts from an empty bar.
    xpSlider->MaxValue = levelXp;
    xpSlider->SetValue(0.0f);
    WriteLevelText();
    events.SubscribeEvent(GameEventType::GameEnd, Engine::Action::Bind<&ThrowController::OnGameEnd>(this));
    events.SubscribeEvent(GameEventType::OnFinishReached,
                          Engine::Action::Bind<&ThrowController::OnFinishReached>(this));
}

void ThrowController::OnCollisionBegin(const Engine::Collision& collision) {
    Engine::SceneObject* other = collision.OtherObject.Get();
    // A second throwable touched while one is carried is ignored, as is any touch after death.
    if (!other || !other->CompareTag(Tags::Throwable) || IsCarrying || playerMovement->IsDead()) return;
    PickUp(*other, *collision.OtherCollider);
}

void ThrowController::PickUp(Engine::SceneObject& other, Engine::Collider& touching) {
    ThrowableObject* throwable = other.GetComponent<ThrowableObject>();
    if (!throwable)
        throw Engine::MissingReferenceError("'" + other.Path() +
                                            "' is tagged Throwable but has no ThrowableObject");
    obj = *throwable;
    // An object too heavy to lift is left before any state changes, apart from `obj`, which by now
    // names it.
    if (CarryPower < throwable->ReturnLevel()) return;

    IsCarrying = true;
    // The character's full height plus half the object's, so an object 1 unit high over a
    // character 2 units high is lifted by 2.5. Measured while the touched collider is still
    // enabled; it is switched off next so that the load doesn't push against its carrier.
    const float objSize = coll->WorldBounds().Size().y + 0.5f * touching.WorldBounds().Size().y;
    touching.SetEnabled(false);
    ShowLevelBadge(false);
    Engine::RigidBody* body = other.GetComponent<Engine::RigidBody>();
    if (!body)
        throw Engine::MissingReferenceError("'" + other.Path() +
                                            "' is tagged Throwable but has no RigidBody");
    rb = *body;
    carryingObject = other;
    // ThrowableObject::Land later takes this layer as the sign of a throw, and puts the default
    // one back.
    other.SetLayer(collisionLayer);
    // A kinematic body ignores gravity and forces, so the tween alone moves the object.
    body->SetIsKinematic(true);

    Engine::SceneObject& character = Owner();
    const glm::vec3 lift(0.0f, objSize, 0.0f);
    const GameConfig& config = GameConfig::Require();
    Engine::Ref<Engine::SceneObject> carried(other);
    // The jump aims at where the character stood at the touch. It may have walked on by the time
    // the jump ends, so the completion step makes the object a child and sets it above the
    // character's current position.
    throwObj = Engine::Tweens::Jump(other, character.GetTransform().Position() + lift, config.PickUpPower, 1,
                                    config.PickUpSpeed, false)
                   .SetEase(Engine::Ease::Linear)
                   .SetLink(*this)
                   .OnComplete([this, carried, lift] {
                       carried->SetParent(&Owner(), true);
                       carried->GetTransform().SetPosition(GetTransform().Position() + lift);
                       // The load lands on the head: the body gives under it and springs back.
                       if (Engine::SceneObject* squashed = bodyVisual.Get()) {
                           Engine::Tweens::Repunch(squash, *squashed, PickUpSquash, 0.3f, 6, 0.6f);
                       }
                   });
    aimIndicator->SetActive(true);
    Record("pickup", {{"object", other.Path()}, {"level", throwable->ReturnLevel()}});
    if (PeopleAnimation* person = other.GetComponent<PeopleAnimation>()) person->OnPickUp();
}

void ThrowController::ThrowObject(const glm::vec3& /*direction*/) {
    // Makes a throw with empty hands harmless, which OnGameEnd relies on.
    if (!IsCarrying) return;
    IsCarrying = false;
    hasThrown = true;
    animationController->RunningCarryAnimation(false);
    // A throw may come while the object is still jumping up. The tween is finished before the
    // object is detached, so that it no longer steers an object in flight.
    if (throwObj.IsActive()) throwObj.Complete();
    aimIndicator->SetActive(false);
    Engine::SceneObject& thrown = *carryingObject;
    thrown.SetParent(nullptr, true);
    if (Engine::Collider* first = thrown.GetComponent<Engine::Collider>()) first->SetEnabled(true);
    const Engine::Transform& character = GetTransform();
    const glm::vec3 f = character.Forward();
    // Has to come before the torque and the force, which a kinematic body would ignore.
    rb->SetIsKinematic(false);
    const GameConfig& config = GameConfig::Require();
    rb->AddTorque(character.Right() * config.TorquePower);
    // The frame's own length, so that a throw let go during a hit-stop still flies.
    const float deltaTime = Engine::Runtime::Current().Time().frameDuration;
    // ThrowPower counts twice, so doubling it makes the impulse four times as strong: 10 with a
    // frame of 0.02 s gives 10 × 0.02 × 10 = 2, and 20 gives 8.
    const glm::vec3 impulse = f * config.ThrowPower * deltaTime * config.ThrowPower;
    rb->AddForce(impulse, Engine::ForceMode::Impulse);
    Record("throw", {{"object", thrown.Path()}, {"impulse", Vector(impulse)}});
    ShowLevelBadge(true);
}

void ThrowController::OnEnemyKill() {
    const GameConfig& config = GameConfig::Require();
    currentXp += config.XPAmount;
    xpSlider->SetValue(currentXp);
    // Reaching the bar's size exactly is enough for a level.
    if (currentXp < levelXp) return;

    const glm::vec3 above = GetTransform().Position() + glm::vec3(0.0f, LevelUpEffectHeight, 0.0f);
    // Under the character, so the ring and sparkles go where it goes.
    PoolManager::Require().GetFromPool(LevelUpPool, above, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &Owner());
    // Experience beyond the bar is dropped, not carried over: with a bar of 3 and 2 per kill, the
    // second kill makes 4, levels up and leaves 0. One kill therefore gives at most one level.
    currentXp = 0.0f;
    xpSlider->SetValue(0.0f);
    CarryPower += 1;
    levelXp = NextBarXp(levelXp);
    xpSlider->MaxValue = levelXp;
    WriteLevelText();
    Record("levelup", {{"carryPower", CarryPower}, {"levelXp", levelXp}});
    // Raised last, because each throwable's CheckLevel reads CarryPower and must find the new
    // value.
    EventManager::Require().RaiseEvent(GameEventType::CheckLevels);
}

void ThrowController::OnTriggerBegin(Engine::Collider& other) {
    // Only an enemy's trigger ends the run, and only while PlayerMovement allows the character to
    // be killed.
    if (!other.Owner().CompareTag(Tags::Enemy) || !playerMovement->CanBeKilled()) return;
    ShowLevelBadge(false);
    playerMovement->EndGame();
}

// A load still in hand is let go when the game ends, so it doesn't stay fixed to the character.
void ThrowController::OnGameEnd() { ThrowObject(GetTransform().Right()); }

void ThrowController::OnFinishReached() {
    // Hides the slider's parent and not just the slider, so whatever else sits under that parent
    // disappears too.
    Engine::SceneObject* bar = xpSlider->Owner().Parent();
    if (!bar) throw Engine::MissingReferenceError("the experience bar slider has no parent object");
    bar->SetActive(false);
}

void ThrowController::ShowLevelBadge(bool shown) {
    // The badge is the label's parent, so moving the label to another parent changes what is shown
    // and hidden here.
    Engine::SceneObject* badge = levelText->Owner().Parent();
    if (!badge) throw Engine::MissingReferenceError("the level label has no parent object");
    badge->SetActive(shown);
}

// The label doesn't follow CarryPower by itself, so OnEnable and OnEnemyKill both call this.
void ThrowController::WriteLevelText() {
    levelText->SetText(std::to_string(CarryPower) + std::string(LevelSuffix));
}

}  // namespace GameAssets::Scripts
