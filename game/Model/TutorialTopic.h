#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/Core/EnumInfo.h"

namespace Game::Model {

// Something a level can bring in that a player has not met before; the tutorial window has a page
// for each, shown the first time a level brings it in.
enum class TutorialTopic : std::int32_t {
    Lake = 0,  // an environment house: the lake that must fill last
    Mill = 1,  // a simple house that fills itself once a unit touches it
    Loop = 2,  // a junction with a branch that comes back to it
};

}  // namespace Game::Model

template <>
struct Engine::EnumInfo<Game::Model::TutorialTopic> {
    using E = Game::Model::TutorialTopic;
    static constexpr std::string_view Name = "TutorialTopic";
    static constexpr std::array Entries = {
        EnumEntry{E::Lake, "Lake"},
        EnumEntry{E::Mill, "Mill"},
        EnumEntry{E::Loop, "Loop"},
    };
};
