#pragma once

#include <glm/vec2.hpp>

namespace Korvel::Tools::ExtensionMethods {

// Both components divided / multiplied by value.
glm::vec2 Divide(glm::vec2 vec, float value);
glm::vec2 Multiply(glm::vec2 vec, float value);
// Both components rounded up.
glm::vec2 Ceil(glm::vec2 vec);

}  // namespace Korvel::Tools::ExtensionMethods
