/*
 * Holds the shared metrics pointer, with a fixed-width fallback while it is null.
 */
#include "engine/UI/FontMetrics.h"

#include "engine/UI/FakeFontMetrics.h"

namespace Engine {

const FontMetrics& FontMetrics::Active() {
    static const FakeFontMetrics fixed;
    return _active != nullptr ? *_active : fixed;
}

void FontMetrics::SetActive(const FontMetrics* metrics) {
    // Reinstalling the same pointer keeps the generation.
    if (metrics != _active) {
        _active = metrics;
        ++_generation;
    }
}

}  // namespace Engine
