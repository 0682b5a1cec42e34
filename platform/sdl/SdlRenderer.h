#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Render/BlendMode.h"
#include "engine/Render/Renderer.h"
#include "platform/sdl/SoftwarePainter.h"

struct SDL_Color;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace Engine {
class DrawList;
class Texture;
}  // namespace Engine

namespace Platform {

// Paints the engine's draw lists with an SDL renderer: a window's (accelerated when the machine has
// it) or the software renderer over a picture in memory (headless runs and tests).
//
// A draw list is in screen pixels with y up, and the engine keeps textures bottom row first; SDL
// counts both from the top. So y is flipped on the way, textures are uploaded top row first and
// their v is flipped too, and the picture comes out upright.
//
// A draw command's triangles go to SDL_RenderGeometry together: the builders batch by texture and
// blend mode already. Where SDL has a far faster way to paint the same pixels, it is taken: a plain
// rectangle on whole pixels is filled as one (a see-through one over much of the screen, a dimming,
// is a copy of a picture of its colour on the software renderer), and on the software renderer a
// textured rectangle (a glyph, an icon, a slice of a panel) is a copied rectangle of its texture,
// kept scaled as a picture of its own when it is drawn at the same size frame after frame. What the
// software renderer still paints slowly, the SoftwarePainter paints into its picture itself.
//
// Uploaded textures are kept, keyed by the engine texture, and uploaded again when its Revision
// changes; entries of textures that no longer exist are dropped at the next Draw.
class SdlRenderer final : public Engine::Renderer {
  public:
    // Takes ownership of `renderer`. `picture`: the one a software renderer made over a picture in
    // memory paints into (not owned; nullptr for a window's, whose picture SDL hands out).
    explicit SdlRenderer(SDL_Renderer* renderer, SDL_Surface* picture = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears the whole output to the list's colour and paints its commands in order.
    void Draw(const Engine::DrawList& list) override;
    // Shows what was drawn (a window's next picture; nothing to show for a picture in memory).
    void Present() override;
    // Waits for the display's refresh at every Present, or not (as far as the renderer can).
    void SetVSync(bool on) override;
    // Uploads `texture` now unless it is uploaded at its revision already.
    void Prepare(const Engine::Texture& texture) override;

    // SDL draw calls made by the last Draw (one per draw command that had something to draw).
    int DrawCalls() const { return _drawCalls; }
    // Engine textures with a picture uploaded to SDL.
    std::size_t CachedTextures() const { return _textures.size(); }
    // The output's size in pixels.
    int OutputWidth() const;
    int OutputHeight() const;
    // SDL's name of the renderer ("opengl", "software").
    const char* Name() const;
    SDL_Renderer* Native() const { return _renderer; }

    // Forgets every upload (SDL lost them, or their renderer is about to go); they are made again
    // when next drawn.
    void ForgetTextures();

  private:
    // A rectangle of a texture's revision drawn at a size of its own.
    struct ScaledKey {
        std::uint64_t Texture = 0;
        std::uint64_t Revision = 0;
        int SourceX = 0;  // SDL's texels
        int SourceY = 0;
        int SourceWidth = 0;
        int SourceHeight = 0;
        int Width = 0;  // pixels
        int Height = 0;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledPicture {
        ScaledKey Key;
        SDL_Texture* Native = nullptr;
        std::uint64_t LastFrame = 0;
    };
    // Scaled rectangles kept as pictures of their own size, and rectangles looked out for (drawn at
    // a size of their own in the last frame): bounded, so that drawing allocates nothing of ours.
    static constexpr std::size_t kScaledPictures = 256;
    static constexpr std::size_t kScaledCandidates = 512;

    struct CachedTexture {
        Engine::Ref<const Engine::Texture> Source;
        SDL_Texture* Native = nullptr;  // nullptr: the picture could not be uploaded at this revision
        std::uint64_t Revision = 0;
        // On the software renderer, the rows uploaded (ARGB8888, top first), for blending its
        // rectangles ourselves; empty on the others.
        std::vector<std::uint32_t> Pixels;
    };

    // `texture` uploaded to SDL when it is new or changed; nullptr when it cannot be drawn.
    const CachedTexture* Upload(const Engine::Texture& texture);
    void DropDestroyedTextures();
    // Whether a plain rectangle of `color` on whole pixels dims the output by a copy of _dimming
    // rather than a filled rectangle: a see-through one over much of it, on the software renderer.
    bool FillsAsDimming(Engine::BlendMode blend, SDL_Color color, const SDL_Rect& rect,
                        glm::ivec2 output) const;
    // Blends `color` over `rect` (SDL's pixels) by copying _dimming, filled with it; false when it
    // cannot (nothing is painted then).
    bool DimRectangle(SDL_Color color, const SDL_Rect& rect);
    // Makes _dimming the output's size, and fills it, when it is not that size; false when SDL
    // cannot make it.
    bool PrepareDimming();
    // Fills _dimming with `color`'s red, green and blue unless it holds them already.
    bool FillDimming(SDL_Color color);
    // The `source` rectangle of `texture` (SDL's texels) scaled to `target`'s size as SDL's copy would
    // scale it, once it is drawn at that size a second frame running: SDL copies a picture of the
    // same size several pixels at a time, where it scales one pixel by pixel. nullptr: not (yet).
    const ScaledPicture* ScaledCopy(const Engine::Texture& texture, const SDL_Rect& source,
                                    const SDL_Rect& target);
    // Drops the scaled pictures the last frame did not draw.
    void DropUnusedScaledCopies();
    // Paints the triangles gathered in _vertices with one call, and empties it.
    void SubmitTriangles(SDL_Texture* texture, Engine::BlendMode blend);

    SDL_Renderer* _renderer;
    std::unordered_map<std::uint64_t, CachedTexture> _textures;  // by the texture's instance id
    std::vector<SDL_Vertex> _vertices;                           // one command's, reused
    std::vector<std::uint32_t> _upload;  // a texture's rows top first, as ARGB8888, reused (not software)
    int _drawCalls = 0;
    bool _vSync = false;
    bool _software = false;                      // SDL's software renderer, which paints triangles slowly
    std::optional<SoftwarePainter> _painter;     // on the software renderer
    SDL_Texture* _dimming = nullptr;             // the output's size, in one colour without alpha
    std::optional<std::uint32_t> _dimmingColor;  // its colour (0xRRGGBB), once filled
    bool _dimmingFailed = false;                 // SDL could not make it: rectangles are filled
    std::vector<ScaledPicture> _scaled;
    std::vector<ScaledKey> _seenScaled;     // in the last frame
    std::vector<ScaledKey> _seenScaledNow;  // in this one
    std::uint64_t _frame = 0;               // Draw calls so far
};

}  // namespace Platform
