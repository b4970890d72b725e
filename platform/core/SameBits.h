#pragma once

#include <array>
#include <bit>
#include <type_traits>

namespace Engine {

// Equal to the bit, unlike ==: a zero's sign and a NaN's payload count. Writers compare a value
// with what is stored this way to skip a write that would store exactly what is there already.
template <typename T>
    requires std::is_trivially_copyable_v<T>
bool SameBits(const T& a, const T& b) {
    using Bytes = std::array<unsigned char, sizeof(T)>;
    return std::bit_cast<Bytes>(a) == std::bit_cast<Bytes>(b);
}

}  // namespace Engine
