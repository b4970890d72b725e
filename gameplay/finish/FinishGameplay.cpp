/*
 * Takes the finish from the character's arrival to the win, one event handler per stage.
 * OnLevelLoaded finds the player, spine and main camera, so it has to run before OnFinishReached
 * and ThrowObject use them. Those two meet in the leap tween, whose completion reads isThrowed to
 * choose between riding on the spine and flying off. The speed watch runs from OnEnable on but
 * does nothing until ThrowObject sets checkSpeed; it then ends in GameManager's win, unless a lost
 * game has disposed of it.
 */
#include "gameplay/finish/FinishGameplay.h"

#include "flow/state/EventManager.h"
#include "flow/state/GameManager.h"
#include "gameplay/config/GameConfig.h"
#include "gameplay/config/SceneSearch.h"
#include "platform/core/Errors.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TimeStreams.h"
#include "platform/tween/Tweens.h"

namespace GameAssets::Scripts {

namespace {
constexpr std::string_view MainVirtualCamTag = "MainVirtualCam";
constexpr std::string_view SpineTag = "Spine";
constexpr std::string_view PlayerTag = "Player";
}  // namespace

void FinishGameplay::OnEnable() {
    // Keeps physics from moving the throwable while it rests, leaps and rides on the spine;
    // ThrowObject lifts this.
    throwingObject->SetIsKinematic(true);
    EventManager& events = EventManager::Require();
    events.SubscribeEvent(GameEventType::OnFinishReached,
                          Engine::Action::Bind<&FinishGameplay::OnFinishReached>(this));
    Engine::RigidBody& body = *throwingObject;
    // The stream reads the body through this reference and reports a speed of 0 once it is empty.
    const Engine::Ref<Engine::RigidBody> watched(body);
    const auto speed = Engine::Streams::ObserveEveryValueChanged<float>([watched] {
        const Engine::RigidBody* b = watched.Get();
        return b ? glm::length(b->Velocity()) : 0.0f;
    });
    // Tied to the life of the body, not of this component; the subscription is kept so that a win
    // or a loss can end it sooner.
    winWatch =
        Engine::Streams::TakeUntilDestroy(speed, body).Subscribe([this](const float& s) { WatchSpeed(s); });
    events.SubscribeEvent(GameEventType::LevelLoaded,
                          Engine::Action::Bind<&FinishGameplay::OnLevelLoaded>(this));
    events.SubscribeEvent(GameEventType::OnObjectThrowed,
                          Engine::Action::Bind<&FinishGameplay::ThrowObject>(this));
    events.SubscribeEvent(GameEventType::GameLost, Engine::Action::Bind<&FinishGameplay::OnGameLost>(this));
}

void FinishGameplay::OnGameLost() { winWatch.Dispose(); }

void FinishGameplay::OnLevelLoaded() {
    PlayerPos = FindWithTag(PlayerTag);
    Engine::SceneObject& main = FindWithTag(MainVirtualCamTag);
    Engine::VirtualCamera* camera = main.GetComponent<Engine::VirtualCamera>();
    if (!camera)
        throw Engine::MissingReferenceError("'" + main.Path() +
                                            "' is tagged MainVirtualCam but has no VirtualCamera");
    finishCamera = *camera;
    playerSpine = FindWithTag(SpineTag);
}

void FinishGameplay::OnFinishReached() {
    Engine::Transform& player = PlayerPos->GetTransform();
    // Moved first, because the leap's target is measured from the new position: a midPoint at (0,
    // 1, 50) sends the throwable to (0, 4, 50).
    player.SetPosition(midPoint->GetTransform().Position());
    Engine::SceneObject& thrown = throwingObject->Owner();
    const GameConfig& config = GameConfig::Require();
    const Engine::Ref<Engine::SceneObject> object(thrown);
    leap = Engine::Tweens::Jump(thrown, player.Position() + glm::vec3(0.0f, LeapHeight, 0.0f),
                                config.PickUpPower, 1, LeapDuration, false)
               .SetEase(Engine::Ease::Linear)
               .SetLink(*this)
               .OnComplete([this, object] {
                   finishCamera->SetLookAt(object.Get());
                   finishCamera->SetFollow(object.Get());
                   // Completed by a throw during the leap: the main camera stays live and the
                   // throwable flies from the leap's end instead of riding on the spine.
                   if (isThrowed) return;
                   throwCamera->Owner().SetActive(true);
                   object->SetParent(playerSpine.Get(), true);
               });
    isFinished = true;
    RecordMoment("finish_reached", {{"player", TraceVector(player.Position())}, {"object", thrown.Path()}});
}

void FinishGameplay::ThrowObject() {
    if (isThrowed) return;
    // Set before the leap is completed: its callback would otherwise turn on the throw camera and
    // hang the throwable on the spine.
    isThrowed = true;
    // A fast tapper fills the meter before the leap lands; it lands at once, as a pick-up's jump
    // does before a throw, so the tween never moves the thrown body again.
    if (leap.IsActive()) leap.Complete();
    throwCamera->Owner().SetActive(false);
    finishCamera->Owner().SetActive(true);
    Engine::SceneObject& thrown = throwingObject->Owner();
    thrown.SetParent(nullptr, true);
    // Has to precede the impulse and the torque, since a kinematic body ignores them.
    throwingObject->SetIsKinematic(false);
    const float power = GameConfig::Require().ThrowPower;
    const float deltaTime = Engine::Runtime::Current().Time().deltaTime;
    // With a ThrowPower of 10 and a frame of 0.02 s this is 3 × 100 × 0.02 = 6; a frame of 0.01 s
    // gives 3.
    const glm::vec3 impulse(0.0f, 0.0f, 3.0f * power * power * deltaTime);
    throwingObject->AddForce(impulse, Engine::ForceMode::Impulse);
    throwingObject->AddTorque(SpinTorque * PlayerPos->GetTransform().Forward(), Engine::ForceMode::Force);
    // Armed only now, as the resting throwable's speed is also below WinSpeed and would count as a
    // win.
    checkSpeed = true;
    RecordMoment("power_throw", {{"object", thrown.Path()}, {"impulse", TraceVector(impulse)}});
}

void FinishGameplay::WatchSpeed(float speed) {
    // Speeds of 2.4 and then 1.9 win at 1.9; exactly 2.0 wins as well.
    if (!checkSpeed || speed > WinSpeed) return;
    // Disposed of before the win is announced, so later changes of speed cannot announce it again.
    winWatch.Dispose();
    RecordMoment("finish_win", {{"speed", std::round(static_cast<double>(speed) * 1e4) / 1e4}});
    GameManager::Require().WinGame();
}

}  // namespace GameAssets::Scripts
