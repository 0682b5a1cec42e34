#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <cassert>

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
        _vertices.resize(command.VertexCount);
        for (std::uint32_t i = 0; i < command.VertexCount; ++i) {
            const Engine::DrawVertex& vertex = vertices[command.FirstVertex + i];
            SDL_Color color = ToSdl(vertex.Color);
            if (opaque) {
                color.a = 255;
            }
            _vertices[i] = {
                {vertex.Position.x, height - vertex.Position.y}, color, {vertex.Uv.x, vertex.Uv.y}};
        }
        if (SDL_RenderGeometry(_renderer, texture, _vertices.data(), static_cast<int>(_vertices.size()),
                               nullptr, 0) == 0) {
            ++_drawCalls;
        }
    }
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
