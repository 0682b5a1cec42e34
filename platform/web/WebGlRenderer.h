#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Render/Color32.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Texture.h"

namespace Engine {
class DrawList;
}  // namespace Engine

namespace Platform {

// Paints the engine's draw lists into a page's canvas with WebGL 2, to the same pictures as the
// desktop's renderer.
//
// The draw list's screen pixels (origin bottom-left, y up) and its textures' rows (bottom first)
// are GL's own conventions, so nothing is flipped: the vertices go up as they are, once a frame,
// into one buffer kept from frame to frame, and each draw command is one draw call over its part.
// Blending is the desktop's: opaque paint replaces what is there (alpha ignored), transparent paint
// blends by its alpha, additive paint adds its colour scaled by its alpha.
//
// Uploaded textures are kept, keyed by the engine texture, uploaded again when its Revision
// changes and dropped at the next Draw once the texture is gone. A phone drops the GL context of a
// page it puts away; while it is lost nothing is drawn, and when the browser gives it back the
// shaders, the buffer and every texture are made again at their next use.
class WebGlRenderer final : public Engine::Renderer {
  public:
    // Draws into the canvas matched by `canvasSelector` ("#canvas"), at its drawing buffer's size.
    // Without WebGL 2 it logs one error and draws nothing (HasContext() is false).
    explicit WebGlRenderer(std::string canvasSelector);
    ~WebGlRenderer() override;
    WebGlRenderer(const WebGlRenderer&) = delete;
    WebGlRenderer& operator=(const WebGlRenderer&) = delete;

    // Clears the whole canvas to the list's colour and paints its commands in order.
    void Draw(const Engine::DrawList& list) override;
    // The browser shows the canvas when the frame's callback returns: nothing to do here.
    void Present() override {}
    // A browser paces a page's frames to its display whatever is asked; the frame loop's own pacing
    // holds either way.
    void SetVSync(bool /*on*/) override {}
    // Uploads `texture` now unless it is uploaded at its revision already.
    void Prepare(const Engine::Texture& texture) override;

    bool HasContext() const { return _context != 0; }
    // The canvas's drawing buffer, in pixels.
    int OutputWidth() const;
    int OutputHeight() const;
    // What the last Draw painted, bottom row first (empty without a context), before it is shown.
    std::vector<Engine::Color32> ReadPixels() const;

  private:
    struct CachedTexture {
        Engine::Ref<const Engine::Texture> Source;
        unsigned Name = 0;  // 0: the picture could not be uploaded at this revision
        std::uint64_t Revision = 0;
        int Width = 0;
        int Height = 0;
        Engine::Texture::FilterMode Filter = Engine::Texture::FilterMode::Bilinear;
    };

    // The browser's context events (emscripten's callbacks; a true result keeps the context
    // restorable).
    static int OnContextLost(int eventType, const void* reserved, void* userData);
    static int OnContextRestored(int eventType, const void* reserved, void* userData);

    // Lets go of every GL object and upload: deleting them from a live context, or only forgetting
    // their names once the context was lost (the browser freed them with it).
    void DropGlObjects(bool contextAlive);
    // The shaders, the vertex buffer and the plain white texture, made once per context; false
    // (logged once) when GL refuses them.
    bool MakeGlObjects();
    // The GL name of `texture`'s picture, uploaded when it is new or changed; 0 when it cannot be.
    unsigned Upload(const Engine::Texture& texture);
    void DropDestroyedTextures();
    // Puts the list's vertices in the vertex buffer, growing it only when the list outgrows it.
    void UploadVertices(const Engine::DrawList& list);

    std::string _selector;
    int _context = 0;  // emscripten's handle; 0: none
    bool _contextLost = false;
    bool _objectsFailed = false;  // the shaders could not be made: reported once, nothing drawn
    unsigned _program = 0;
    int _outputSizeUniform = -1;
    unsigned _vertexArray = 0;
    unsigned _vertexBuffer = 0;
    std::size_t _vertexCapacity = 0;  // bytes of _vertexBuffer
    unsigned _white = 0;              // a 1 × 1 white texture: plain colour multiplies it unchanged
    int _maximumTextureSize = 0;
    std::unordered_map<std::uint64_t, CachedTexture> _textures;  // by the texture's instance id
};

}  // namespace Platform
