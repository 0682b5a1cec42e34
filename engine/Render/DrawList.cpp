/*
 * Collects triangles into runs that share a texture and blend mode.
 */
#include "engine/Render/DrawList.h"

namespace Engine {

void DrawList::Clear(Engine::Color clearColor) {
    _clearColor = clearColor;
    _vertices.clear();
    _commands.clear();
}

void DrawList::AddTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c,
                           const Texture* texture, BlendMode blend) {
    // Only the last command may grow, since joining an earlier one would change the painting
    // order: textures A, B, A make three commands.
    if (_commands.empty() || _commands.back().Texture != texture || _commands.back().Blend != blend) {
        _commands.push_back({texture, blend, static_cast<std::uint32_t>(_vertices.size()), 0});
    }
    _vertices.push_back(a);
    _vertices.push_back(b);
    _vertices.push_back(c);
    _commands.back().VertexCount += 3;
}

}  // namespace Engine
