#pragma once
// A result panel's earnings line counted up: each time its object is enabled it shows 0 and
// counts to what LevelEarnings holds over `duration` seconds of game time, then runs `onCounted`
// once. Every number shown is set on the label (and so traced); the last one is the line
// LevelEarnings would write, so the count ends on exactly the text it had before. Earnings that
// grow during the count raise its goal; earnings that grow after it show at once.

#include <cstdint>

#include "economy/feedback/LevelEarnings.h"
#include "platform/core/ResponseList.h"
#include "platform/ui/Label.h"

namespace GameAssets::Scripts {

class EarningsCount final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.EarningsCount")

    void OnEnable() override;
    void OnUpdate() override;
    // Ends the count at once on the earnings (a tap that skips it); runs `onCounted` if it has
    // not run since the last enable.
    void Finish();

    bool IsCounted() const { return counted; }

    Engine::Ref<LevelEarnings> earnings;
    Engine::Ref<Engine::RichLabel> label;
    float duration = 1.0f;
    Engine::ResponseList<> onCounted;

private:
    void Show(int32_t value);

    float elapsed = 0.0f;
    int32_t shown = -1;
    bool counted = false;
};

}  // namespace GameAssets::Scripts
