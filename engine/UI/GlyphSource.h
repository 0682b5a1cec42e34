#pragma once

#include <optional>

#include "engine/Platform/Rect.h"

namespace Engine {

class Texture;

// The pictures of the game font's glyphs, for drawing labels. The platform layer rasterises each
// glyph once per pixel size into an atlas page and installs itself with SetActive; tests install a
// fake. Until a source is installed no text is drawn (labels still lay out with the font metrics).
//
// Sizes here are whole screen pixels, so that a label drawn at its on-screen size is crisp: a label
// asks for its font size times the pixels per canvas unit of its canvas, rounded.
class GlyphSource {
  public:
    // Largest pixel size asked for; larger text is drawn from glyphs of this size, scaled up.
    static constexpr int kMaximumPixelSize = 256;

    // How one glyph is drawn at one pixel size.
    struct Glyph {
        // The atlas page holding the picture (white, coverage in alpha, so that the vertex colour
        // tints it); nullptr for a glyph with nothing to draw, such as a space.
        const Engine::Texture* Atlas = nullptr;
        Rect Uv;               // the picture in the page, normalised (0..1, origin bottom-left)
        Rect Box;              // where the picture lands, in pixels from the pen on the baseline (y up)
        float Advance = 0.0f;  // pixels the pen moves after the glyph
    };

    virtual ~GlyphSource() = default;

    // The glyph of a codepoint at `pixelSize` (1..kMaximumPixelSize), rasterised on first use and
    // kept; nothing when the font cannot make it.
    virtual std::optional<Glyph> GetGlyph(char32_t codepoint, int pixelSize) = 0;

    // The pixel size glyphs are asked for to draw text `onScreen` pixels tall: the nearest whole
    // size, within 1..kMaximumPixelSize.
    static int PixelSizeFor(float onScreen);

    // The installed source, or nullptr.
    static GlyphSource* Active();
    // Installs a source (not owned; it must outlive its use), or nullptr for none.
    static void SetActive(GlyphSource* source);
};

}  // namespace Engine
