#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

template <class E>
struct EnumEntry {
    E Value;
    std::string_view Name;
};
template <class E>
EnumEntry(E, std::string_view) -> EnumEntry<E>;

// What C++ cannot tell about an enum on its own: its values and their names. Each enum that is
// listed, stored by name or shown by name specialises this next to its declaration, with its
// values in declaration order:
//
//     template <>
//     struct Engine::EnumInfo<Game::Enums::GameParamType> {
//         static constexpr std::string_view Name = "GameParamType";
//         static constexpr std::array Entries = {EnumEntry{GameParamType::None, "None"}, ...};
//     };
template <class E>
struct EnumInfo;

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires {
    { EnumInfo<E>::Name } -> std::convertible_to<std::string_view>;
    EnumInfo<E>::Entries.size();
};

// The declared name of a value; empty for a number that no value of the enum carries.
template <ReflectedEnum E>
constexpr std::string_view EnumName(E value) {
    for (const auto& entry : EnumInfo<E>::Entries) {
        if (entry.Value == value) {
            return entry.Name;
        }
    }
    return {};
}

// The declared name of a value, or its decimal number when no value of the enum carries it.
template <ReflectedEnum E>
std::string EnumToString(E value) {
    const std::string_view name = EnumName(value);
    return name.empty() ? std::to_string(static_cast<std::underlying_type_t<E>>(value)) : std::string(name);
}

// The value declared under this exact name, if any.
template <ReflectedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& entry : EnumInfo<E>::Entries) {
        if (entry.Name == name) {
            return entry.Value;
        }
    }
    return std::nullopt;
}

}  // namespace Engine
