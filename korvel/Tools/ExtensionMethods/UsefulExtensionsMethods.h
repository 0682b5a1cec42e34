#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>

#include "korvel/Tools/Direction.h"

namespace Korvel::Tools::ExtensionMethods {

// Absent (a null C string) or empty.
bool IsNullOrEmpty(const char* str);
bool IsNullOrEmpty(std::string_view str);

// Up or Down.
bool IsVertical(Direction direction);
// The unit step of the direction on screen (y up); None gives (0, 0).
glm::vec2 ToVec2(Direction direction);
glm::vec3 ToVec3(Direction direction);

}  // namespace Korvel::Tools::ExtensionMethods
