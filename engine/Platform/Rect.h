/*
 * Holds a rectangle as plain floats, with its far edges computed on demand.
 */
#pragma once

#include <glm/vec2.hpp>

namespace Engine {

// An axis-aligned rectangle: corner (X, Y) and size.
struct Rect {
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;

    glm::vec2 Min() const { return {X, Y}; }
    glm::vec2 Max() const { return {X + Width, Y + Height}; }
    glm::vec2 Size() const { return {Width, Height}; }
    glm::vec2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
    // Every edge counts as inside, so a point on a border shared by two rectangles is in both.
    bool Contains(glm::vec2 point) const {
        return point.x >= X && point.x <= X + Width && point.y >= Y && point.y <= Y + Height;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace Engine
