/*
 * Null-or-empty checks for strings and conversions from a Direction to its axis or unit vector.
 * ToVec3 takes x and y from ToVec2, so the two agree for every direction.
 */
#include "korvel/Tools/ExtensionMethods/UsefulExtensionsMethods.h"

namespace Korvel::Tools::ExtensionMethods {

bool IsNullOrEmpty(const char* str) {
    // The null test must come first, because the second operand reads the first character.
    return str == nullptr || *str == '\0';
}

bool IsNullOrEmpty(std::string_view str) {
    return str.empty();
}

bool IsVertical(Direction direction) {
    return direction == Direction::Up || direction == Direction::Down;
}

glm::vec2 ToVec2(Direction direction) {
    switch (direction) {
        case Direction::Up:
            return {0.0f, 1.0f};
        case Direction::Right:
            return {1.0f, 0.0f};
        case Direction::Down:
            return {0.0f, -1.0f};
        case Direction::Left:
            return {-1.0f, 0.0f};
        case Direction::None:
            break;
    }
    return {0.0f, 0.0f};
}

glm::vec3 ToVec3(Direction direction) {
    return {ToVec2(direction), 0.0f};
}

}  // namespace Korvel::Tools::ExtensionMethods
