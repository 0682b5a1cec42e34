#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/Core/EnumInfo.h"

namespace Game::Enums {

// What a levelled parameter or a progress stands for: the region's soft currency, a timer, the
// total play time in seconds, the number of sessions started, the level progress.
enum class GameParamType : std::int32_t {
    None = 0,
    Soft = 1,
    Timer = 2,
    TotalPlayTime = 3,
    SessionN = 4,
    LevelProgress = 5,
};

}  // namespace Game::Enums

template <>
struct Engine::EnumInfo<Game::Enums::GameParamType> {
    using E = Game::Enums::GameParamType;
    static constexpr std::string_view Name = "GameParamType";
    static constexpr std::array Entries = {
        EnumEntry{E::None, "None"},         EnumEntry{E::Soft, "Soft"},
        EnumEntry{E::Timer, "Timer"},       EnumEntry{E::TotalPlayTime, "TotalPlayTime"},
        EnumEntry{E::SessionN, "SessionN"}, EnumEntry{E::LevelProgress, "LevelProgress"},
    };
};
