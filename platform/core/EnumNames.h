#pragma once
// An enum's names, written once beside the enum: the content registry reads and writes values by
// them, and ToString and the parsers look them up, so what a content file says, what code parses
// and what a trace prints cannot drift apart.
//
//   inline constexpr Engine::EnumNames<Side, 2> SideNames{{{Side::Left, "Left"}, {Side::Right, "Right"}}};
//   constexpr std::string_view ToString(Side side) { return Engine::NameOf(SideNames, side); }
//   registry.Enum<Side>("Game.Side", SideNames);

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace Engine {

template <typename E>
struct EnumName {
    E value;
    std::string_view name;
};

template <typename E, std::size_t N>
using EnumNames = std::array<EnumName<E>, N>;

// The name of `value`; "Unknown" for a value the list does not name (a number cast to the enum).
template <typename E, std::size_t N>
constexpr std::string_view NameOf(const EnumNames<E, N>& names, E value) {
    for (const EnumName<E>& entry : names) {
        if (entry.value == value) return entry.name;
    }
    return "Unknown";
}

// The value named exactly `name` (case-sensitive); none when the list has no such name.
template <typename E, std::size_t N>
constexpr std::optional<E> ValueOf(const EnumNames<E, N>& names, std::string_view name) {
    for (const EnumName<E>& entry : names) {
        if (entry.name == name) return entry.value;
    }
    return std::nullopt;
}

}  // namespace Engine
