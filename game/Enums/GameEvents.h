#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/Core/EnumInfo.h"

namespace Game {

// The happenings the game raises on the application event bus. The arguments of each, in order:
// PlayTime (total play time); Timer (minutes played, session number); Timer24 (whole days since
// the first session, minutes played, session number); VideoAdError (failure stage "Load" or
// "Display", error code, advert type); VideoAdStarted (advert type, 0); VideoAdShowed (advert type); Rate_us
// (0 when closed without rating, else the stars 1 to 5); LevelStart, LevelComplete and LevelFail
// (level number).
enum class GameEvents : std::int32_t {
    None = 0,
    PlayTime = 1,
    Timer = 2,
    Timer24 = 3,
    VideoAdError = 4,
    VideoAdStarted = 5,
    VideoAdShowed = 6,
    Rate_us = 7,
    LevelStart = 8,
    LevelComplete = 9,
    LevelFail = 10,
};

}  // namespace Game

template <>
struct Engine::EnumInfo<Game::GameEvents> {
    using E = Game::GameEvents;
    static constexpr std::string_view Name = "GameEvents";
    static constexpr std::array Entries = {
        EnumEntry{E::None, "None"},
        EnumEntry{E::PlayTime, "PlayTime"},
        EnumEntry{E::Timer, "Timer"},
        EnumEntry{E::Timer24, "Timer24"},
        EnumEntry{E::VideoAdError, "VideoAdError"},
        EnumEntry{E::VideoAdStarted, "VideoAdStarted"},
        EnumEntry{E::VideoAdShowed, "VideoAdShowed"},
        EnumEntry{E::Rate_us, "Rate_us"},
        EnumEntry{E::LevelStart, "LevelStart"},
        EnumEntry{E::LevelComplete, "LevelComplete"},
        EnumEntry{E::LevelFail, "LevelFail"},
    };
};
