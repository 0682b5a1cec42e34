#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/Core/EnumInfo.h"

namespace Game::Model::House {

// What a house does with the units that reach it. Units sent by an Energy house walk faster; a
// Simple house, once touched, fills itself over time; an Environment house absorbs its units and
// lights its windows one by one instead of growing floors.
enum class HouseType : std::int32_t {
    None = 0,
    Simple = 1,
    Energy = 2,
    Environment = 3,
};

}  // namespace Game::Model::House

template <>
struct Engine::EnumInfo<Game::Model::House::HouseType> {
    using E = Game::Model::House::HouseType;
    static constexpr std::string_view Name = "HouseType";
    static constexpr std::array Entries = {
        EnumEntry{E::None, "None"},
        EnumEntry{E::Simple, "Simple"},
        EnumEntry{E::Energy, "Energy"},
        EnumEntry{E::Environment, "Environment"},
    };
};
