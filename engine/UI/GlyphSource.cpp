/*
 * Holds the installed glyph source in a file-local pointer, null at first.
 */
#include "engine/UI/GlyphSource.h"

namespace Engine {
namespace {

GlyphSource* active = nullptr;

}  // namespace

GlyphSource* GlyphSource::Active() {
    return active;
}

void GlyphSource::SetActive(GlyphSource* source) {
    active = source;
}

}  // namespace Engine
