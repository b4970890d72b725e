#pragma once
// The text form of the values that variables, references and collections hold: what a designer
// sees when one is printed (numbers in their shortest exact decimal form, true/false, vectors as
// "(x, y, z)", engine objects by name).

#include <charconv>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <type_traits>

#include "framework/variables/DecimalText.h"
#include "platform/core/Object.h"

namespace Tessel {

template <typename T>
std::string ValueText(const T& value);

namespace ValueTextDetail {
#ifdef __cpp_lib_to_chars
inline constexpr bool LibraryWritesFloats = true;
#else
inline constexpr bool LibraryWritesFloats = false;
#endif
template <typename T>
std::string Number(T value) {
    if constexpr (std::is_floating_point_v<T> && !LibraryWritesFloats) {
        return DecimalText(value);
    } else {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
    }
}
template <typename Vector, int N>
std::string Components(const Vector& v) {
    std::string text = "(";
    for (int i = 0; i < N; ++i) {
        if (i > 0) text += ", ";
        text += ValueText(v[i]);
    }
    return text + ")";
}
}  // namespace ValueTextDetail

template <typename T>
std::string ValueText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, char16_t>) {
        // Characters outside one byte print as their code: the game's texts are ASCII.
        return value < 0x80 ? std::string(1, static_cast<char>(value))
                            : "\\u" + ValueTextDetail::Number(static_cast<int>(value));
    } else if constexpr (std::is_same_v<T, int8_t> || std::is_same_v<T, uint8_t>) {
        return ValueTextDetail::Number(static_cast<int>(value));
    } else if constexpr (std::is_arithmetic_v<T>) {
        return ValueTextDetail::Number(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        return "(" + ValueText(value.x) + ", " + ValueText(value.y) + ", " + ValueText(value.z) + ", " +
               ValueText(value.w) + ")";
    } else if constexpr (requires { T::length(); }) {
        return ValueTextDetail::Components<T, T::length()>(value);
    } else if constexpr (requires { value.Get(); }) {
        return value ? value->Name() : "null";
    } else {
        return value.ToString();
    }
}

}  // namespace Tessel
