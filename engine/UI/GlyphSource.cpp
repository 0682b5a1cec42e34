#include "engine/UI/GlyphSource.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

GlyphSource* active = nullptr;

}  // namespace

int GlyphSource::PixelSizeFor(float onScreen) {
    if (!(onScreen >= 1.0f)) {
        return 1;  // tiny, or not a size at all
    }
    return static_cast<int>(std::lround(std::min(onScreen, static_cast<float>(kMaximumPixelSize))));
}

GlyphSource* GlyphSource::Active() {
    return active;
}

void GlyphSource::SetActive(GlyphSource* source) {
    active = source;
}

}  // namespace Engine
