#pragma once

#include <cstdint>
#include <span>

#include "engine/Render/BlendMode.h"

struct SDL_Color;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Vertex;

namespace Platform {

// Paints straight into the picture SDL's software renderer paints, where SDL itself would be slow:
// it blends each see-through triangle through a picture of its bounds of its own (and, once it has
// filled a pair as a rectangle, the rest of the call's opaque triangles too), copies a tinted
// picture pixel by pixel, and makes its texture's blit anew whenever its tint starts or stops. Each
// of these allocates, frame after frame, and headless runs and tests paint every frame this way.
//
// It paints the very pixels SDL would cover, by SDL's arithmetic, so the pictures do not change.
// When the picture is not one it can paint (a layout of its own, or SDL paints it scaled, clipped
// or onto another target) it paints nothing and says so, and the caller hands the work to SDL.
class SoftwarePainter {
  public:
    // `renderer`: SDL's software renderer (not owned). `picture`: the one it paints into when made
    // over a picture in memory (not owned; nullptr for a window's, whose picture SDL hands out).
    SoftwarePainter(SDL_Renderer* renderer, SDL_Surface* picture);

    // Paints `triangles` (SDL's pixels, y down; no texture) into the picture, over what SDL has
    // queued; false when it cannot (nothing is painted then).
    bool PaintTriangles(std::span<const SDL_Vertex> triangles, Engine::BlendMode blend);
    // Blends the `source` rectangle of `pixels` (ARGB8888 rows from the top, `rowLength` apart),
    // scaled to `rect` and tinted by `color`, into the picture, as SDL's copy would; false when it
    // cannot (nothing is painted then).
    bool PaintCopy(const std::uint32_t* pixels, int rowLength, const SDL_Rect& source, const SDL_Rect& rect,
                   SDL_Color color, Engine::BlendMode blend);

  private:
    // The picture to paint into, or nullptr when it is not one this painter can paint.
    SDL_Surface* Target() const;

    SDL_Renderer* _renderer;
    SDL_Surface* _picture;
};

}  // namespace Platform
