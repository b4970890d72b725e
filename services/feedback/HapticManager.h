#pragma once
// The scene's haptics service: plays a pattern chosen by HapticType unless the player switched
// haptics off. The switch lives in the preferences store under "Haptic" (1 = on, anything else
// off, on when absent) and is read again at every request.

#include <cstdint>
#include <string_view>

#include "framework/singletons/MonoSingleton.h"

namespace GameAssets::Scripts {

enum class HapticType : int32_t { Light = 0, Medium = 1, Heavy = 2, Success = 3, Failure = 4 };

class HapticManager final : public VornFramework::MonoSingleton<HapticManager> {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.HapticManager")

    static constexpr std::string_view hapticKey = "Haptic";

    // Values outside the enumeration play the light impact.
    void HapticFeedback(HapticType type);
    void EnableHaptic();
    void DisableHaptic();
    bool GetHapticStatus() const;

    // The last switch state read or written; the store is what counts.
    bool isHapticOn = true;
};

}  // namespace GameAssets::Scripts
