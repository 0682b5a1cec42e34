#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Core/Color.h"

namespace Engine {

// A colour with 8-bit red, green, blue and alpha: how texture pixels are stored.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}

    // Channels outside 0..1 are clamped; values round to the nearest step.
    static Color32 From(const Color& color) {
        return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    }
    Color ToColor() const { return {Channel(r), Channel(g), Channel(b), Channel(a)}; }

    bool operator==(const Color32&) const = default;

  private:
    static float Channel(std::uint8_t value) { return static_cast<float>(value) / 255.0f; }
    static std::uint8_t ToByte(float channel) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
    }
};

}  // namespace Engine
