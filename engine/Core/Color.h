/*
 * Holds a colour as four floats that convert to and from a glm vector and can be walked by name;
 * the channels are stored as given, without clamping.
 */
#pragma once

#include <glm/vec4.hpp>

namespace Engine {

// A colour with red, green, blue and alpha from 0 to 1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}
    explicit Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    glm::vec4 ToVec4() const { return {r, g, b, a}; }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // Transparent black: unlike Black, its alpha is 0.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    // Compares the floats exactly, with no tolerance for rounding.
    bool operator==(const Color&) const = default;

    template <class V>
    void Fields(V& v) {
        v("r", r);
        v("g", g);
        v("b", b);
        v("a", a);
    }
};

}  // namespace Engine
