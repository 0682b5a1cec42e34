/*
 * Defines the kinds of bubble burst and gives each its name as text through EnumInfo.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/Core/EnumInfo.h"

namespace Game::UI::ResourceBubbles {

// What a burst of bubbles stands for.
enum class BubbleTypes : std::int32_t {
    Soft = 0,
};

}  // namespace Game::UI::ResourceBubbles

template <>
struct Engine::EnumInfo<Game::UI::ResourceBubbles::BubbleTypes> {
    using E = Game::UI::ResourceBubbles::BubbleTypes;
    static constexpr std::string_view Name = "BubbleTypes";
    // Written by hand: a value added to the enum needs its own entry here.
    static constexpr std::array Entries = {EnumEntry{E::Soft, "Soft"}};
};
