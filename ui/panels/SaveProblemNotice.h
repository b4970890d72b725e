#pragma once
// The line on screen that tells the player their progress is not being saved. It stays empty
// while the preferences store writes to disk and shows the store's problem, file name included,
// from the frame the store falls back to memory (at start-up or mid-run) until the run ends.
// It sits beside the panels, not among them, so switching panels never hides it.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Label.h"

namespace GameAssets::Scripts {

class SaveProblemNotice final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.SaveProblemNotice")

    void OnEnable() override { Show(); }
    void OnUpdate() override { Show(); }

    Engine::Ref<Engine::Label> text;
    // Longer lines of the problem are broken at spaces to fit the label.
    int32_t charactersPerLine = 48;

private:
    void Show();

    std::optional<std::string> shown;
};

}  // namespace GameAssets::Scripts
