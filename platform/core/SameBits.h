#pragma once

#include <cstring>
#include <type_traits>

namespace Engine {

// Equal to the bit, unlike ==: a zero's sign and a NaN's payload count. Writers compare a value
// with what is stored this way to skip a write that would store exactly what is there already.
// For types without padding (vectors, quaternions, scalars), whose every byte is a value's.
template <typename T>
    requires std::is_trivially_copyable_v<T>
bool SameBits(const T& a, const T& b) {
    // The floats' several representations of one value are what this tells apart.
    return std::memcmp(&a, &b, sizeof(T)) == 0;  // NOLINT(bugprone-suspicious-memory-comparison)
}

}  // namespace Engine
