#pragma once

#include <string_view>

namespace Engine {

class DrawList;

// Turns the UI into the layer of a draw list above the scene: first the world-space canvases (the
// count labels over the houses, seen through Camera::Main()), then the screen-overlay canvases, each
// group in the canvases' drawing order (Canvas::SortedRootCanvases). Within a canvas, objects draw in
// hierarchy order: parents before children, earlier siblings before later ones.
//
// - Images: the sprite's rectangle of its texture tinted by the draw colour, or a plain colour
//   without a sprite; kept to the sprite's proportions when the image asks; 9-sliced by the sprite's
//   border; filled partly (horizontally, vertically, or as a sector fanned out from the centre).
//   Sliders need nothing of their own: they move their fill image's rectangle.
// - Labels: one quad per glyph from GlyphSource::Active(), at the pen positions the font metrics
//   lay out, coloured per run. Glyphs are asked for at the label's size on the screen in whole pixels
//   (font size times the canvas's pixels per unit), and, on an upright canvas, placed on whole
//   pixels, so text is crisp. A label scaled below its canvas (a window popping open) is drawn from
//   those same glyphs, scaled with it. Without a glyph source no text is drawn.
// - Skipped: inactive objects, disabled graphics, anything whose colour (with the canvas groups'
//   alpha) is fully transparent, a subtree under a group of alpha 0, and quads wholly off the screen
//   (or, on a world-space canvas, outside the camera's depth range).
//
// The builder keeps its working memory between frames, so a warm frame allocates nothing (a label
// whose text changed lays itself out again, which may).
class CanvasDrawListBuilder {
  public:
    // Appends the UI of the active scene on a screen of Screen::Width × Screen::Height pixels.
    static void Build(DrawList& list);

    // Readies what Build will ask for, ahead of its first appearance, inactive objects and hidden
    // windows included: the glyphs of every label at the size its canvas shows it at rest, for its
    // text and for `characters` (UTF-8: the texts labels may be given later), and the textures of
    // every image, every sprite loaded (an image may be given its sprite only when it first appears)
    // and every glyph page, uploaded by Renderer::Active(). Loading calls it, so that a window's
    // first frames rasterise and upload nothing. Without a glyph source no glyphs are made; without
    // a renderer nothing is uploaded.
    static void Prepare(std::string_view characters);
};

}  // namespace Engine
