#pragma once
// The power meter of the finish. From OnFinishReached on, every finger that touches the screen
// adds TapPower to the meter, bends the spine TapBend degrees further back about its local X axis
// (no limit) and puffs a "Click" effect near the character; a tap that leaves the meter at
// ThrowThreshold or more raises OnObjectThrowed, also after the throw (which then changes
// nothing). The meter drains DrainPerSecond on every physics step while it is above 0, so quick
// taps fill it and slow ones never do. Touches before the finish are ignored.
//
// Its own object is active from the level's start; FinishPanel is the separate panel it shows on
// the finish and hides on the throw. The slider's range is the designers' and must reach
// ThrowThreshold.

#include "platform/core/Component.h"
#include "platform/core/ResponseList.h"
#include "platform/input/Input.h"
#include "platform/ui/Slider.h"

namespace GameAssets::Scripts {

class FinishPowerPanel final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.FinishPowerPanel")

    static constexpr float TapPower = 16.0f;
    static constexpr float TapBend = 5.0f;
    static constexpr float DrainPerSecond = 20.0f;
    static constexpr float ThrowThreshold = 100.0f;
    static constexpr float ClickHeight = 5.0f;

    Engine::Ref<Engine::SceneObject> FinishPanel;
    Engine::Ref<Engine::Slider> powerSlider;
    Engine::Ref<Engine::SceneObject> PlayerPos;
    Engine::Ref<Engine::SceneObject> PlayerSpine;
    bool isFinished = false;
    // Hears each tap with the meter's fifth it reached (0 to 4): the tap's sound climbs with it.
    Engine::ResponseList<int32_t> onTapped;

    void OnEnable() override;
    void OnDisable() override;

private:
    void EnablePanel();
    void DisablePanel();
    void OnFingerDown(const Engine::Finger& finger);
    void Drain();
    Engine::FingerHandler FingerDownHandler() {
        return Engine::FingerHandler::Bind<&FinishPowerPanel::OnFingerDown>(this);
    }
};

}  // namespace GameAssets::Scripts
