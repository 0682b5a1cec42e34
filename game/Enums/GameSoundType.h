#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/Core/EnumInfo.h"

namespace Game::Enums {

// The sounds the game asks for by name: the music of play and the softer music under the result
// windows, the effects of the UI and those of play.
enum class GameSoundType : std::int32_t {
    None = 0,
    Background = 1,
    ButtonClick = 2,
    Tap = 3,
    Open = 4,
    Close = 5,
    SwipeConfirmed = 6,   // a swipe chose a branch
    UnitEnteredGoal = 7,  // a soft tick as a unit walks into a goal house
    GoalCompleted = 8,
    LevelWon = 9,  // a short jingle
    LevelLost = 10,
    BackgroundQuiet = 11,  // the music under the result windows
};

}  // namespace Game::Enums

template <>
struct Engine::EnumInfo<Game::Enums::GameSoundType> {
    using E = Game::Enums::GameSoundType;
    static constexpr std::string_view Name = "GameSoundType";
    static constexpr std::array Entries = {
        EnumEntry{E::None, "None"},
        EnumEntry{E::Background, "Background"},
        EnumEntry{E::ButtonClick, "ButtonClick"},
        EnumEntry{E::Tap, "Tap"},
        EnumEntry{E::Open, "Open"},
        EnumEntry{E::Close, "Close"},
        EnumEntry{E::SwipeConfirmed, "SwipeConfirmed"},
        EnumEntry{E::UnitEnteredGoal, "UnitEnteredGoal"},
        EnumEntry{E::GoalCompleted, "GoalCompleted"},
        EnumEntry{E::LevelWon, "LevelWon"},
        EnumEntry{E::LevelLost, "LevelLost"},
        EnumEntry{E::BackgroundQuiet, "BackgroundQuiet"},
    };
};
