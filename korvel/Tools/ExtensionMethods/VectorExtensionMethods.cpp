/*
 * Component-wise arithmetic on 2D vectors, returning new values; Ceil rounds towards positive
 * infinity, so (1.2, -1.5) becomes (2, -1).
 */
#include "korvel/Tools/ExtensionMethods/VectorExtensionMethods.h"

#include <cmath>

namespace Korvel::Tools::ExtensionMethods {

glm::vec2 Divide(glm::vec2 vec, float value) {
    return {vec.x / value, vec.y / value};
}

glm::vec2 Multiply(glm::vec2 vec, float value) {
    return {vec.x * value, vec.y * value};
}

glm::vec2 Ceil(glm::vec2 vec) {
    return {std::ceil(vec.x), std::ceil(vec.y)};
}

}  // namespace Korvel::Tools::ExtensionMethods
