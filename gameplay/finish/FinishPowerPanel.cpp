/*
 * Turns taps into the power that releases the finish throw. OnFingerDown raises the slider and
 * Drain lowers it, and both wait for EnablePanel to set isFinished. A tap that reaches the
 * threshold raises OnObjectThrowed, which returns here to hide the panel and also reaches
 * FinishGameplay::ThrowObject.
 */
#include "gameplay/finish/FinishPowerPanel.h"

#include <algorithm>
#include <cmath>

#include "flow/state/EventManager.h"
#include "gameplay/config/SceneSearch.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TimeStreams.h"
#include "platform/core/Transform.h"
#include "services/pools/PoolManager.h"

namespace GameAssets::Scripts {

namespace {
constexpr std::string_view ClickPool = "Click";
constexpr std::string_view SpineTag = "Spine";
// Click offsets are drawn from −2, −1, 0 and 1.
constexpr int ClickOffsetMin = -2;
constexpr int ClickOffsetEnd = 2;
}  // namespace

void FinishPowerPanel::OnEnable() {
    Engine::Input::Current().AddFingerDownHandler(FingerDownHandler());
    EventManager& events = EventManager::Require();
    events.SubscribeEvent(GameEventType::OnFinishReached,
                          Engine::Action::Bind<&FinishPowerPanel::EnablePanel>(this));
    events.SubscribeEvent(GameEventType::OnObjectThrowed,
                          Engine::Action::Bind<&FinishPowerPanel::DisablePanel>(this));
    PlayerSpine = FindWithTag(SpineTag);
    Engine::Streams::TakeUntilDisable(Engine::Streams::EveryPhysicsStep(), *this)
        .Subscribe([this](const Engine::Unit&) { Drain(); });
}

// Names the same method and object as the handler added in OnEnable, so that this one is taken
// off.
void FinishPowerPanel::OnDisable() { Engine::Input::Current().RemoveFingerDownHandler(FingerDownHandler()); }

void FinishPowerPanel::EnablePanel() {
    FinishPanel->SetActive(true);
    isFinished = true;
}

// isFinished stays true, so taps and the drain go on behind the hidden panel.
void FinishPowerPanel::DisablePanel() { FinishPanel->SetActive(false); }

void FinishPowerPanel::Drain() {
    if (!isFinished || powerSlider->Value() <= 0.0f) return;
    // At a physics step of 0.02 s each call takes off 0.4.
    powerSlider->SetValue(powerSlider->Value() - DrainPerSecond * Engine::Runtime::PhysicsStep);
}

void FinishPowerPanel::OnFingerDown(const Engine::Finger& /*finger*/) {
    if (!isFinished) return;
    Engine::Slider& slider = *powerSlider;
    // From an empty meter and without drain, six taps make 96 and the seventh passes 100.
    slider.SetValue(slider.Value() + TapPower);

    Engine::Transform& spine = PlayerSpine->GetTransform();
    glm::vec3 angles = Engine::QuatToEuler(spine.LocalRotation());
    angles.x -= TapBend;
    spine.SetLocalEulerAngles(angles);

    Engine::Random& rng = Engine::Runtime::Current().Rng();
    const int a = rng.Range(ClickOffsetMin, ClickOffsetEnd);
    const int b = rng.Range(ClickOffsetMin, ClickOffsetEnd);
    const glm::vec3 p = PlayerPos->GetTransform().Position();
    PoolManager::Require().GetFromPool(ClickPool, p + glm::vec3(a, ClickHeight, b),
                                       glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    // Read back from the slider, so the threshold is tested against what the meter really holds.
    const float value = slider.Value();
    RecordMoment("power_tap", {{"meter", std::round(static_cast<double>(value) * 1e4) / 1e4}});
    // A meter of 64 gives 3.2 and so 3; 100 gives 5, which is held to 4. Listeners hear the tap
    // before the throw it may release.
    onTapped.Invoke(std::clamp(static_cast<int32_t>(value / ThrowThreshold * 5.0f), 0, 4));
    if (value >= ThrowThreshold) EventManager::Require().RaiseEvent(GameEventType::OnObjectThrowed);
}

}  // namespace GameAssets::Scripts
