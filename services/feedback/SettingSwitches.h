#pragma once
// The settings buttons of the main panel: each flips one switch and names its state on a label.
// The state is read from where the switch keeps it, so the label is right after a restart.

#include <string>

#include "platform/ui/Label.h"
#include "services/feedback/HapticManager.h"
#include "services/feedback/PlaySound.h"

namespace GameAssets::Scripts {

class SettingSwitch : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.SettingSwitch")

    void OnCreate() override { Show(); }
    // Bound by the designers to the button's click.
    void Toggle();

    Engine::Ref<Engine::TextLabel> label;
    std::string onText;
    std::string offText;

protected:
    virtual bool IsOn() const = 0;
    virtual void Switch(bool on) = 0;

private:
    void Show();
};

class HapticSwitch final : public SettingSwitch {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.HapticSwitch")

    Engine::Ref<HapticManager> haptics;

protected:
    bool IsOn() const override { return haptics->GetHapticStatus(); }
    void Switch(bool on) override;
};

// Switches every sound player of the loaded scenes at once, so that the change is heard at
// once and not only from the players created afterwards.
class SoundSwitch final : public SettingSwitch {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.SoundSwitch")

    // The player whose state the label shows.
    Engine::Ref<VornFramework::PlaySound> sound;

protected:
    bool IsOn() const override { return sound->IsActive(); }
    void Switch(bool on) override;
};

}  // namespace GameAssets::Scripts
