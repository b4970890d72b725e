#pragma once
// Which pairs of the 32 scene-object layers may touch. Symmetric by construction: setting (a, b)
// sets (b, a). Everything collides by default; the project settings narrow it down.

#include <array>
#include <cstdint>

namespace Engine {

class LayerCollisionMatrix {
public:
    static constexpr int LayerCount = 32;

    LayerCollisionMatrix() { rows.fill(~0u); }

    // Both throw std::out_of_range outside 0…31.
    bool Collides(int a, int b) const;
    void SetCollides(int a, int b, bool collide);
    void SetAll(bool collide) { rows.fill(collide ? ~0u : 0u); }
    // The layers that collide with `layer`, one bit each (bit n = layer n).
    uint32_t MaskOf(int layer) const;

    friend bool operator==(const LayerCollisionMatrix&, const LayerCollisionMatrix&) = default;

private:
    std::array<uint32_t, LayerCount> rows{};
};

}  // namespace Engine
