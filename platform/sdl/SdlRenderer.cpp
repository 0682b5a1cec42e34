#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <bit>
#include <cassert>
#include <cmath>
#include <glm/common.hpp>

#include "engine/Core/Log.h"
#include "engine/Render/DrawList.h"
#include "engine/Render/Texture.h"

namespace Platform {
namespace {

SDL_BlendMode ToSdl(Engine::BlendMode blend) {
    switch (blend) {
        case Engine::BlendMode::Opaque:
            return SDL_BLENDMODE_NONE;
        case Engine::BlendMode::Transparent:
            return SDL_BLENDMODE_BLEND;
        case Engine::BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
    }
    return SDL_BLENDMODE_NONE;
}

SDL_Color ToSdl(Engine::Color32 color) {
    return {color.r, color.g, color.b, color.a};
}

// Whether the two triangles from `corners` (six vertices) tile an axis-aligned rectangle with corners
// on whole pixels, in one colour; `rect` is then that rectangle in SDL's pixels (y down from the top
// of an output `height` pixels high). The triangles' texture coordinates are not looked at.
bool IsPixelRectangle(const Engine::DrawVertex* corners, float height, SDL_Rect& rect) {
    glm::vec2 low = corners[0].Position;
    glm::vec2 high = corners[0].Position;
    for (int k = 1; k < 6; ++k) {
        if (corners[k].Color != corners[0].Color) {
            return false;
        }
        low = glm::min(low, corners[k].Position);
        high = glm::max(high, corners[k].Position);
    }
    // Whole pixels, well inside the range of an int, and not empty.
    constexpr float kLimit = 1 << 24;
    if (low.x != std::floor(low.x) || low.y != std::floor(low.y) || high.x != std::floor(high.x) ||
        high.y != std::floor(high.y) || low.x < -kLimit || low.y < -kLimit || high.x > kLimit ||
        high.y > kLimit || low.x == high.x || low.y == high.y) {
        return false;
    }
    // Each triangle has three distinct corners of the rectangle, leaving one out; the two tile it
    // when the corners they leave out are opposite.
    int missing[2] = {0, 0};
    for (int t = 0; t < 2; ++t) {
        int seen = 0;  // bit per corner: x high is bit 0, y high is bit 1
        for (int k = 3 * t; k < 3 * t + 3; ++k) {
            const glm::vec2 at = corners[k].Position;
            if ((at.x != low.x && at.x != high.x) || (at.y != low.y && at.y != high.y)) {
                return false;
            }
            seen |= 1 << ((at.x == high.x ? 1 : 0) | (at.y == high.y ? 2 : 0));
        }
        if (std::popcount(static_cast<unsigned>(seen)) != 3) {
            return false;
        }
        missing[t] = std::countr_zero(static_cast<unsigned>(~seen & 0xf));
    }
    if ((missing[0] ^ missing[1]) != 3) {
        return false;
    }
    rect = {static_cast<int>(low.x), static_cast<int>(height - high.y), static_cast<int>(high.x - low.x),
            static_cast<int>(high.y - low.y)};
    return true;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer) {
    assert(renderer != nullptr);
}

SdlRenderer::~SdlRenderer() {
    ForgetTextures();
    SDL_DestroyRenderer(_renderer);
}

int SdlRenderer::OutputWidth() const {
    int width = 0;
    SDL_GetRendererOutputSize(_renderer, &width, nullptr);
    return width;
}

int SdlRenderer::OutputHeight() const {
    int height = 0;
    SDL_GetRendererOutputSize(_renderer, nullptr, &height);
    return height;
}

const char* SdlRenderer::Name() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(_renderer, &info) == 0 ? info.name : "unknown";
}

void SdlRenderer::Draw(const Engine::DrawList& list) {
    DropDestroyedTextures();
    _drawCalls = 0;
    const Engine::Color32 clear = Engine::Color32::From(list.ClearColor());
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(_renderer);

    const auto height = static_cast<float>(OutputHeight());
    const std::vector<Engine::DrawVertex>& vertices = list.Vertices();
    for (const Engine::DrawCommand& command : list.Commands()) {
        assert(command.VertexCount % 3 == 0 && command.FirstVertex + command.VertexCount <= vertices.size());
        if (command.VertexCount == 0) {
            continue;
        }
        SDL_Texture* texture = nullptr;
        const SDL_BlendMode blend = ToSdl(command.Blend);
        if (command.Texture != nullptr) {
            texture = Upload(*command.Texture);
            if (texture == nullptr) {
                continue;  // the reason is logged once, at the upload
            }
            SDL_SetTextureBlendMode(texture, blend);
        } else {
            SDL_SetRenderDrawBlendMode(_renderer, blend);
        }
        // Opaque paint ignores alpha; SDL's software renderer would blend by it when it draws a pair
        // of triangles as one rectangle.
        const bool opaque = command.Blend == Engine::BlendMode::Opaque;
        _vertices.clear();
        const std::uint32_t end = command.FirstVertex + command.VertexCount;
        for (std::uint32_t i = command.FirstVertex; i < end; i += 3) {
            SDL_Rect rect;
            if (texture == nullptr && i + 6 <= end && IsPixelRectangle(&vertices[i], height, rect)) {
                // A plain rectangle on whole pixels covers the same pixels filled as a rectangle, and
                // SDL fills one many times faster than it paints (and blends) two triangles.
                SubmitTriangles(texture);
                SDL_Color color = ToSdl(vertices[i].Color);
                SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, opaque ? 255 : color.a);
                if (SDL_RenderFillRect(_renderer, &rect) == 0) {
                    ++_drawCalls;
                }
                i += 3;
                continue;
            }
            for (std::uint32_t k = i; k < i + 3; ++k) {
                const Engine::DrawVertex& vertex = vertices[k];
                SDL_Color color = ToSdl(vertex.Color);
                if (opaque) {
                    color.a = 255;
                }
                _vertices.push_back(
                    {{vertex.Position.x, height - vertex.Position.y}, color, {vertex.Uv.x, vertex.Uv.y}});
            }
        }
        SubmitTriangles(texture);
    }
}

void SdlRenderer::SubmitTriangles(SDL_Texture* texture) {
    if (_vertices.empty()) {
        return;
    }
    if (SDL_RenderGeometry(_renderer, texture, _vertices.data(), static_cast<int>(_vertices.size()), nullptr,
                           0) == 0) {
        ++_drawCalls;
    }
    _vertices.clear();
}

void SdlRenderer::Present() {
    SDL_RenderPresent(_renderer);
}

void SdlRenderer::SetVSync(bool on) {
    if (on == _vSync) {
        return;
    }
    // A renderer that cannot change it keeps what it has; the frame loop's pacing still holds.
    if (SDL_RenderSetVSync(_renderer, on ? 1 : 0) == 0) {
        _vSync = on;
    }
}

SDL_Texture* SdlRenderer::Upload(const Engine::Texture& texture) {
    auto [entry, added] = _textures.try_emplace(texture.InstanceId());
    CachedTexture& cached = entry->second;
    if (!added && cached.Revision == texture.Revision()) {
        return cached.Native;
    }
    const std::span<const Engine::Color32> pixels = texture.Pixels32();
    if (pixels.empty()) {
        // Released pixels: the last upload, if there was one, is still the picture.
        if (cached.Native == nullptr) {
            Engine::Log::Error(
                "Texture '{}' cannot be drawn: its pixels were released before it was uploaded",
                texture.Name());
        }
        cached.Source = &texture;
        cached.Revision = texture.Revision();
        return cached.Native;
    }
    int width = 0;
    int height = 0;
    if (cached.Native != nullptr &&
        (SDL_QueryTexture(cached.Native, nullptr, nullptr, &width, &height) != 0 ||
         width != texture.Width() || height != texture.Height())) {
        SDL_DestroyTexture(cached.Native);
        cached.Native = nullptr;
    }
    if (cached.Native == nullptr) {
        // RGBA32 is the byte order of Color32 (r, g, b, a) whatever the machine's endianness.
        cached.Native = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                          texture.Width(), texture.Height());
    }
    cached.Source = &texture;
    cached.Revision = texture.Revision();
    if (cached.Native == nullptr) {
        Engine::Log::Error("Texture '{}' ({} x {}) cannot be uploaded for drawing: {}; it is not drawn",
                           texture.Name(), texture.Width(), texture.Height(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(cached.Native, texture.Filter() == Engine::Texture::FilterMode::Point
                                               ? SDL_ScaleModeNearest
                                               : SDL_ScaleModeLinear);
    SDL_UpdateTexture(cached.Native, nullptr, pixels.data(), texture.Width() * 4);
    return cached.Native;
}

void SdlRenderer::DropDestroyedTextures() {
    std::erase_if(_textures, [](const auto& entry) {
        const CachedTexture& cached = entry.second;
        if (cached.Source) {
            return false;
        }
        if (cached.Native != nullptr) {
            SDL_DestroyTexture(cached.Native);
        }
        return true;
    });
}

void SdlRenderer::ForgetTextures() {
    for (auto& [id, cached] : _textures) {
        if (cached.Native != nullptr) {
            SDL_DestroyTexture(cached.Native);
        }
    }
    _textures.clear();
}

}  // namespace Platform
