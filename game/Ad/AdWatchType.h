/*
 * Lists the ways a rewarded video can end and gives each outcome a printable name through an
 * EnumInfo specialization.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/Core/EnumInfo.h"

namespace Game::Ad {

// How one rewarded video ended.
enum class AdWatchType : std::int32_t {
    Watched = 0,
    Clicked = 1,
    Canceled = 2,
    ErrorLoaded = 3,
    ErrorDisplay = 4,
};

}  // namespace Game::Ad

template <>
struct Engine::EnumInfo<Game::Ad::AdWatchType> {
    using E = Game::Ad::AdWatchType;
    static constexpr std::string_view Name = "AdWatchType";
    // The table is written by hand, so an outcome added to the enum needs its own entry here to
    // have a name.
    static constexpr std::array Entries = {EnumEntry{E::Watched, "Watched"}, EnumEntry{E::Clicked, "Clicked"},
                                           EnumEntry{E::Canceled, "Canceled"},
                                           EnumEntry{E::ErrorLoaded, "ErrorLoaded"},
                                           EnumEntry{E::ErrorDisplay, "ErrorDisplay"}};
};
