#pragma once

#include <cstdint>

namespace Engine {

// How a drawn colour meets what is already on the screen.
// - Opaque: replaces it (alpha is ignored).
// - Transparent: blends over it by alpha (glass, fading effects).
// - Additive: adds to it, scaled by alpha (light volumes, glows, sparks).
enum class BlendMode : int32_t { Opaque = 0, Transparent = 1, Additive = 2 };

}  // namespace Engine
