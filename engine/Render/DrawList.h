#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/Core/Color.h"
#include "engine/Render/BlendMode.h"
#include "engine/Render/Color32.h"

namespace Engine {

class Texture;

// One corner of a drawn triangle: where it lands on the screen, its colour, and where it samples its
// texture.
struct DrawVertex {
    glm::vec2 Position{0.0f};  // screen pixels, origin at the bottom-left corner, y up
    Color32 Color;             // multiplies the texture, if any
    glm::vec2 Uv{0.0f};        // 0..1 across the texture, origin bottom-left (the texture's row order)
};

// A run of triangles (three vertices each) drawn with one texture and one blend mode.
struct DrawCommand {
    const Engine::Texture* Texture = nullptr;  // nullptr: plain colour
    Engine::BlendMode Blend = Engine::BlendMode::Opaque;
    std::uint32_t FirstVertex = 0;
    std::uint32_t VertexCount = 0;
};

// What one frame draws, as plain data, in painting order: the screen is cleared to ClearColor, then
// every command is drawn in turn over what came before (there is no depth buffer). The platform layer
// only submits it (SDL_RenderGeometry: flip y to its top-left origin, and v for its texture rows); a
// headless run can paint the same list into a picture.
//
// A frame's list is made in layers, each appended after the one below it:
// 1. the scene, by SceneDrawListBuilder: the 3D triangles and particles seen by the camera;
// 2. the UI canvases, by the UI side: world-space canvases, then the screen canvas, in their order.
class DrawList {
  public:
    // Room for the commands of the busiest frames the game draws (a result window opening over the
    // map changes texture and blending at most a few hundred times), so that a frame with more of
    // them than the frames before, such as a window's first, allocates nothing.
    static constexpr std::size_t kCommandRoom = 1024;

    DrawList() { _commands.reserve(kCommandRoom); }
    // Empties the list (keeping its memory) for a new frame.
    void Clear(Engine::Color clearColor);

    Engine::Color ClearColor() const { return _clearColor; }
    const std::vector<DrawVertex>& Vertices() const { return _vertices; }
    const std::vector<DrawCommand>& Commands() const { return _commands; }
    std::size_t TriangleCount() const { return _vertices.size() / 3; }

    // Appends one triangle; it joins the last command when that has the same texture and blend mode.
    void AddTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const Texture* texture,
                     BlendMode blend);

  private:
    Engine::Color _clearColor = Engine::Color::Black();
    std::vector<DrawVertex> _vertices;
    std::vector<DrawCommand> _commands;
};

}  // namespace Engine
