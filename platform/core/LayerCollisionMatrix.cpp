/*
 * Keeps one 32-bit row per layer, with each pair stored in both rows so that a lookup or mask
 * needs to read just one.
 */
#include "platform/core/LayerCollisionMatrix.h"

#include <stdexcept>
#include <string>

namespace Engine {

namespace {
// Guards the shifts as well as the array: shifting by a negative count or by 32 is undefined.
void Check(int layer) {
    if (layer < 0 || layer >= LayerCollisionMatrix::LayerCount) {
        throw std::out_of_range("Layer " + std::to_string(layer) + " is outside 0..31");
    }
}
}  // namespace

bool LayerCollisionMatrix::Collides(int a, int b) const {
    Check(a);
    Check(b);
    return (rows[static_cast<size_t>(a)] >> b) & 1u;
}

void LayerCollisionMatrix::SetCollides(int a, int b, bool collide) {
    Check(a);
    Check(b);
    // For (2, 5), row 2 changes bit 5, then row 5 changes bit 2.
    auto set = [&](int row, int column) {
        uint32_t& bits = rows[static_cast<size_t>(row)];
        bits = collide ? (bits | (1u << column)) : (bits & ~(1u << column));
    };
    set(a, b);
    set(b, a);
}

uint32_t LayerCollisionMatrix::MaskOf(int layer) const {
    Check(layer);
    return rows[static_cast<size_t>(layer)];
}

}  // namespace Engine
