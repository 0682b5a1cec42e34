#pragma once

#include <cstdint>

struct SDL_Color;
struct SDL_Rect;
struct SDL_Surface;
struct SDL_Vertex;

// The pixel work the software renderer does itself rather than hand to SDL, which blends each
// see-through triangle through a picture of its bounds of its own and copies a tinted picture pixel
// by pixel. Pictures are 32 bits a pixel, 0x..RRGGBB (blue in the lowest byte, alpha, if any, in the
// highest); the results are SDL's, within its rounding.
namespace Platform::SoftwareBlending {

// Corners farther out than this are left to SDL: the arithmetic stays well inside 64 bits.
constexpr float kCornerLimit = 1 << 20;

// Blends the triangle `corners` (SDL's pixels, y down) into `picture`, clipped to `clip`, as SDL's
// software renderer would: the same pixels (those whose middles are inside, by the top-left rule),
// the same colours (each corner's weighted by the pixel's place, cut to whole values), the same blend.
void BlendTriangle(SDL_Surface* picture, const SDL_Rect& clip, const SDL_Vertex* corners, bool additive);

// Whether SDL's software renderer paints the two plain triangles from `corners` (six vertices,
// SDL's pixels) as one filled rectangle: it does when they share two corners and tile an upright
// rectangle in one colour. `rect` is then the pixels it fills: the rectangle's corner and size,
// each cut to whole pixels, at least one pixel each way.
bool FillsAsRectangle(const SDL_Vertex* corners, SDL_Rect& rect);

// Paints `rect` of `picture`, clipped to `clip`, in `color`'s red, green and blue, leaving the
// picture's alpha as it is.
void FillOpaque(SDL_Surface* picture, const SDL_Rect& clip, const SDL_Rect& rect, const SDL_Color& color);

// Copies the `source` rectangle of `pixels` (ARGB8888, rows from the top, `rowLength` pixels apart)
// onto `rect` of `picture`, scaled to its size as SDL scales a copy (the nearest texel, stepped in
// 16.16 fixed point from half a step in), tinted by `color` and blended, by the arithmetic of SDL's
// copy of a texture with alpha of its own: a pixel's colour and alpha times the tint's (out of 255)
// when there is a tint, then blended by that alpha.
void BlendPicture(SDL_Surface* picture, const std::uint32_t* pixels, int rowLength, const SDL_Rect& source,
                  const SDL_Rect& rect, const SDL_Color& color, bool additive);

}  // namespace Platform::SoftwareBlending
