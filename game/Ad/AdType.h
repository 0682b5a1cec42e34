#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/Core/EnumInfo.h"

namespace Game::Ad {

// The kind of rewarded video asked for; analytics reports it by name as the placement.
enum class AdType : std::int32_t {
    None = 0,
};

}  // namespace Game::Ad

template <>
struct Engine::EnumInfo<Game::Ad::AdType> {
    using E = Game::Ad::AdType;
    static constexpr std::string_view Name = "AdType";
    static constexpr std::array Entries = {EnumEntry{E::None, "None"}};
};
