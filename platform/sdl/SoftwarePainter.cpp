/*
 * Paints triangles and tinted picture copies straight into the pixels of the surface behind an SDL
 * renderer. Both entry points take the same path: get the surface from Target, flush what SDL has
 * queued, lock the surface if it needs that, leave the pixel work to SoftwareBlending, and unlock.
 * Each refusal comes before this code writes a pixel, so after a false the caller still has the
 * whole job to hand on. The surface is looked up and checked anew on every call.
 */
#include "platform/sdl/SoftwarePainter.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/sdl/SoftwareBlending.h"

namespace Platform {

SoftwarePainter::SoftwarePainter(SDL_Renderer* renderer, SDL_Surface* picture)
    : _renderer(renderer), _picture(picture) {
    assert(renderer != nullptr);
}

bool SoftwarePainter::PaintTriangles(std::span<const SDL_Vertex> triangles, Engine::BlendMode blend) {
    // One vertex at or past the limit refuses the whole call. So does a NaN coordinate, as its
    // comparison is false.
    const bool withinReach = std::all_of(triangles.begin(), triangles.end(), [](const SDL_Vertex& vertex) {
        return std::abs(vertex.position.x) < SoftwareBlending::kCornerLimit &&
               std::abs(vertex.position.y) < SoftwareBlending::kCornerLimit;
    });
    SDL_Surface* target = withinReach ? Target() : nullptr;
    // What SDL has queued is painted first, so that the triangles land over it.
    if (target == nullptr || SDL_RenderFlush(_renderer) != 0 ||
        (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)) {
        return false;
    }
    // The surface's own clip rectangle still holds here, cut to the surface's bounds.
    SDL_Rect clip{0, 0, target->w, target->h};
    SDL_Rect surfaceClip;
    SDL_GetClipRect(target, &surfaceClip);
    SDL_IntersectRect(&clip, &surfaceClip, &clip);
    for (std::size_t i = 0; i + 3 <= triangles.size(); i += 3) {
        // Opaque pairs SDL would fill as one rectangle are filled so, over the same pixels.
        SDL_Rect rect;
        // A pair takes six vertices and the colour of its first one. The extra step here plus the
        // loop's own moves i from 0 to 6; without it the second triangle would be painted again.
        if (blend == Engine::BlendMode::Opaque && i + 6 <= triangles.size() &&
            SoftwareBlending::FillsAsRectangle(&triangles[i], rect)) {
            SoftwareBlending::FillOpaque(target, clip, rect, triangles[i].color);
            i += 3;
            continue;
        }
        SoftwareBlending::BlendTriangle(target, clip, &triangles[i], blend == Engine::BlendMode::Additive);
    }
    if (SDL_MUSTLOCK(target)) {
        SDL_UnlockSurface(target);
    }
    return true;
}

bool SoftwarePainter::PaintCopy(const std::uint32_t* pixels, int rowLength, const SDL_Rect& source,
                                const SDL_Rect& rect, SDL_Color color, Engine::BlendMode blend) {
    SDL_Surface* target = blend != Engine::BlendMode::Opaque ? Target() : nullptr;
    // BlendPicture is given no clip, so the rectangle must lie wholly inside: on a target 640
    // wide, x 600 with width 40 passes and width 41 is refused. The lock comes last in the chain,
    // so no refusal leaves the surface locked.
    if (target == nullptr || rect.x < 0 || rect.y < 0 || rect.x + rect.w > target->w ||
        rect.y + rect.h > target->h || SDL_RenderFlush(_renderer) != 0 ||
        (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)) {
        return false;
    }
    SoftwareBlending::BlendPicture(target, pixels, rowLength, source, rect, color,
                                   blend == Engine::BlendMode::Additive);
    if (SDL_MUSTLOCK(target)) {
        SDL_UnlockSurface(target);
    }
    return true;
}

SDL_Surface* SoftwarePainter::Target() const {
    SDL_Surface* picture = _picture;
    if (picture == nullptr) {
        // Asked for on each call, because SDL may replace a window's surface when the window is
        // resized.
        SDL_Window* window = SDL_RenderGetWindow(_renderer);
        picture = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    }
    if (picture == nullptr || picture->format->BytesPerPixel != 4 || picture->format->Rmask != 0xff0000 ||
        picture->format->Gmask != 0xff00 || picture->format->Bmask != 0xff) {
        return nullptr;
    }
    // SDL paints the picture itself, unscaled and unclipped: the draw list's pixels are its pixels.
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    SDL_RenderGetScale(_renderer, &scaleX, &scaleY);
    SDL_Rect viewport;
    SDL_RenderGetViewport(_renderer, &viewport);
    if (scaleX != 1.0f || scaleY != 1.0f || viewport.x != 0 || viewport.y != 0 ||
        SDL_GetRenderTarget(_renderer) != nullptr || SDL_RenderIsClipEnabled(_renderer) == SDL_TRUE) {
        return nullptr;
    }
    return picture;
}

}  // namespace Platform
