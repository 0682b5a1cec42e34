#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <span>

#include "engine/Core/Log.h"
#include "engine/Render/DrawList.h"
#include "engine/Render/Texture.h"
#include "platform/sdl/SoftwarePainter.h"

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

// Whether the two triangles from `corners` (six vertices) tile an axis-aligned rectangle, in one
// colour; `low` and `high` are then its corners (the draw list's pixels, y up).
bool TilesRectangle(const Engine::DrawVertex* corners, glm::vec2& low, glm::vec2& high) {
    low = corners[0].Position;
    high = corners[0].Position;
    for (int k = 1; k < 6; ++k) {
        if (corners[k].Color != corners[0].Color) {
            return false;
        }
        low = glm::min(low, corners[k].Position);
        high = glm::max(high, corners[k].Position);
    }
    // Well inside the range of an int, and not empty.
    constexpr float kLimit = 1 << 24;
    if (!(low.x >= -kLimit && low.y >= -kLimit && high.x <= kLimit && high.y <= kLimit) || low.x == high.x ||
        low.y == high.y) {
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
    return (missing[0] ^ missing[1]) == 3;
}

// Whether the two triangles from `corners` tile an axis-aligned rectangle with corners on whole
// pixels, in one colour; `rect` is then that rectangle in SDL's pixels (y down from the top of an
// output `height` pixels high). The triangles' texture coordinates are not looked at.
bool IsPixelRectangle(const Engine::DrawVertex* corners, float height, SDL_Rect& rect) {
    glm::vec2 low;
    glm::vec2 high;
    if (!TilesRectangle(corners, low, high) || low != glm::floor(low) || high != glm::floor(high)) {
        return false;
    }
    rect = {static_cast<int>(low.x), static_cast<int>(height - high.y), static_cast<int>(high.x - low.x),
            static_cast<int>(high.y - low.y)};
    return true;
}

// Whether the two triangles from `corners` show an upright, unmirrored rectangle of a texture of
// `textureSize` texels in an axis-aligned rectangle of one colour, wholly on an output of
// `outputSize` pixels: `source` and `target` are then those rectangles in SDL's texels and pixels.
// They are the very texels and pixels SDL's software renderer takes for the two triangles: it cuts
// a corner's position and its texel (u times the width, flipped v times the height) to whole ones,
// and paints the pixels whose middles lie inside.
bool IsCopiedRectangle(const Engine::DrawVertex* corners, glm::ivec2 textureSize, glm::ivec2 outputSize,
                       SDL_Rect& source, SDL_Rect& target) {
    glm::vec2 low;
    glm::vec2 high;
    if (!TilesRectangle(corners, low, high)) {
        return false;
    }
    // The texture's corners at the rectangle's: each edge of the rectangle samples one u or one v.
    glm::vec2 uvLow(0.0f);
    glm::vec2 uvHigh(0.0f);
    for (int k = 0; k < 6; ++k) {
        (corners[k].Position.x == low.x ? uvLow : uvHigh).x = corners[k].Uv.x;
        (corners[k].Position.y == low.y ? uvLow : uvHigh).y = corners[k].Uv.y;
    }
    for (int k = 0; k < 6; ++k) {
        if (corners[k].Uv.x != (corners[k].Position.x == low.x ? uvLow : uvHigh).x ||
            corners[k].Uv.y != (corners[k].Position.y == low.y ? uvLow : uvHigh).y) {
            return false;
        }
    }
    const auto width = static_cast<float>(textureSize.x);
    const auto height = static_cast<float>(textureSize.y);
    if (!(uvLow.x < uvHigh.x && uvLow.y < uvHigh.y && uvLow.x >= 0.0f && uvLow.y >= 0.0f &&
          uvHigh.x <= 1.0f && uvHigh.y <= 1.0f)) {
        return false;
    }
    const int left = static_cast<int>(uvLow.x * width);
    const int top = static_cast<int>((1.0f - uvHigh.y) * height);
    source = {left, top, static_cast<int>(uvHigh.x * width) - left,
              static_cast<int>((1.0f - uvLow.y) * height) - top};
    const auto outputHeight = static_cast<float>(outputSize.y);
    const int x = static_cast<int>(low.x);
    const int y = static_cast<int>(outputHeight - high.y);
    target = {x, y, static_cast<int>(high.x) - x, static_cast<int>(outputHeight - low.y) - y};
    // Scaled copies reaching past the output go through a picture of SDL's own: not worth it.
    return source.w > 0 && source.h > 0 && target.w > 0 && target.h > 0 && target.x >= 0 && target.y >= 0 &&
           target.x + target.w <= outputSize.x && target.y + target.h <= outputSize.y;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* picture) : _renderer(renderer) {
    assert(renderer != nullptr);
    SDL_RendererInfo info;
    _software = SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (_software) {
        _painter.emplace(_renderer, picture);
    }
    // Ahead of the first window: making a picture the size of the output takes longer than a frame.
    if (_software && OutputWidth() > 0 && OutputHeight() > 0) {
        PrepareDimming();
    }
    _scaled.reserve(kScaledPictures);
    _seenScaled.reserve(kScaledCandidates);
    _seenScaledNow.reserve(kScaledCandidates);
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
    ++_frame;
    DropDestroyedTextures();
    DropUnusedScaledCopies();
    _drawCalls = 0;
    const Engine::Color32 clear = Engine::Color32::From(list.ClearColor());
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(_renderer);

    const glm::ivec2 output(OutputWidth(), OutputHeight());
    const auto height = static_cast<float>(output.y);
    const std::vector<Engine::DrawVertex>& vertices = list.Vertices();
    for (const Engine::DrawCommand& command : list.Commands()) {
        assert(command.VertexCount % 3 == 0 && command.FirstVertex + command.VertexCount <= vertices.size());
        if (command.VertexCount == 0) {
            continue;
        }
        const CachedTexture* cached = nullptr;
        SDL_Texture* texture = nullptr;
        glm::ivec2 textureSize(0);
        const SDL_BlendMode blend = ToSdl(command.Blend);
        if (command.Texture != nullptr) {
            cached = Upload(*command.Texture);
            if (cached == nullptr) {
                continue;  // the reason is logged once, at the upload
            }
            texture = cached->Native;
            textureSize = {command.Texture->Width(), command.Texture->Height()};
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
            SDL_Rect source;
            if (texture == nullptr && i + 6 <= end && IsPixelRectangle(&vertices[i], height, rect)) {
                // A plain rectangle on whole pixels covers the same pixels filled as a rectangle, and
                // SDL fills one many times faster than it paints (and blends) two triangles.
                SubmitTriangles(texture, command.Blend);
                const SDL_Color color = ToSdl(vertices[i].Color);
                if (FillsAsDimming(command.Blend, color, rect, output) && DimRectangle(color, rect)) {
                    ++_drawCalls;
                } else {
                    SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, opaque ? 255 : color.a);
                    if (SDL_RenderFillRect(_renderer, &rect) == 0) {
                        ++_drawCalls;
                    }
                }
                i += 3;
                continue;
            }
            if (texture != nullptr && _software && i + 6 <= end &&
                IsCopiedRectangle(&vertices[i], textureSize, output, source, rect)) {
                // A glyph, an icon or a slice of a panel: SDL's software renderer copies a rectangle
                // of a texture straight onto the picture, where it blends each of two triangles
                // through a picture of their bounds of its own.
                SubmitTriangles(texture, command.Blend);
                // The texture's tint is the rectangle's colour; SDL's triangles take their vertices'.
                const SDL_Color color = ToSdl(vertices[i].Color);
                if (!cached->Pixels.empty() && _painter &&
                    _painter->PaintCopy(cached->Pixels.data(), textureSize.x, source, rect, color,
                                        command.Blend)) {
                    ++_drawCalls;
                    i += 3;
                    continue;
                }
                SDL_Texture* copied = texture;
                if (source.w != rect.w || source.h != rect.h) {
                    if (const ScaledPicture* scaled = ScaledCopy(*command.Texture, source, rect)) {
                        copied = scaled->Native;
                        source = {0, 0, rect.w, rect.h};
                        SDL_SetTextureBlendMode(copied, blend);
                    }
                }
                SDL_SetTextureColorMod(copied, color.r, color.g, color.b);
                SDL_SetTextureAlphaMod(copied, opaque ? 255 : color.a);
                if (SDL_RenderCopy(_renderer, copied, &source, &rect) == 0) {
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
                // The texture's rows are uploaded top first: v (0 at the bottom) runs the other way.
                _vertices.push_back({{vertex.Position.x, height - vertex.Position.y},
                                     color,
                                     {vertex.Uv.x, 1.0f - vertex.Uv.y}});
            }
        }
        SubmitTriangles(texture, command.Blend);
    }
}

bool SdlRenderer::FillsAsDimming(Engine::BlendMode blend, SDL_Color color, const SDL_Rect& rect,
                                 glm::ivec2 output) const {
    // A small rectangle is not worth filling a picture the size of the output for.
    const auto area = static_cast<std::int64_t>(rect.w) * rect.h;
    return _software && !_dimmingFailed && blend == Engine::BlendMode::Transparent && color.a < 255 &&
           area * 4 >= static_cast<std::int64_t>(output.x) * output.y;
}

bool SdlRenderer::DimRectangle(SDL_Color color, const SDL_Rect& rect) {
    const SDL_Rect whole{0, 0, OutputWidth(), OutputHeight()};
    // SDL blends a picture without alpha of its own by one alpha for all of it, as a filled
    // rectangle, but several pixels at a time.
    SDL_Rect visible;
    if (!SDL_IntersectRect(&rect, &whole, &visible) || !PrepareDimming()) {
        return false;
    }
    if (!FillDimming(color)) {
        return false;
    }
    SDL_SetTextureAlphaMod(_dimming, color.a);
    return SDL_RenderCopy(_renderer, _dimming, &visible, &visible) == 0;
}

bool SdlRenderer::PrepareDimming() {
    const SDL_Rect whole{0, 0, OutputWidth(), OutputHeight()};
    int width = 0;
    int height = 0;
    if (_dimming != nullptr && (SDL_QueryTexture(_dimming, nullptr, nullptr, &width, &height) != 0 ||
                                width != whole.w || height != whole.h)) {
        SDL_DestroyTexture(_dimming);
        _dimming = nullptr;
    }
    if (_dimming == nullptr) {
        // No alpha of its own: its see-through is the alpha it is copied with.
        _dimming = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, whole.w,
                                     whole.h);
        if (_dimming == nullptr) {
            Engine::Log::Error("The output cannot be dimmed by a picture ({} x {}): {}; it is filled instead",
                               whole.w, whole.h, SDL_GetError());
            _dimmingFailed = true;
            return false;
        }
        SDL_SetTextureBlendMode(_dimming, SDL_BLENDMODE_BLEND);
        _dimmingColor.reset();
        // Filled now, so that the first window dimming the game finds its memory in place and
        // has only its own colour to fill in.
        return FillDimming({0, 0, 0, 255});
    }
    return true;
}

bool SdlRenderer::FillDimming(SDL_Color color) {
    const std::uint32_t rgb = (std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | color.b;
    if (_dimmingColor != rgb) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(_dimming, nullptr, &pixels, &pitch) != 0) {
            return false;
        }
        int width = 0;
        int height = 0;
        SDL_QueryTexture(_dimming, nullptr, nullptr, &width, &height);
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                         static_cast<std::ptrdiff_t>(y) * pitch);
            std::fill_n(row, width, rgb);
        }
        SDL_UnlockTexture(_dimming);
        _dimmingColor = rgb;
    }
    return true;
}

const SdlRenderer::ScaledPicture* SdlRenderer::ScaledCopy(const Engine::Texture& texture,
                                                          const SDL_Rect& source, const SDL_Rect& target) {
    const ScaledKey key{
        texture.InstanceId(), texture.Revision(), source.x, source.y, source.w, source.h, target.w, target.h};
    for (ScaledPicture& picture : _scaled) {
        if (picture.Key == key) {
            picture.LastFrame = _frame;
            return &picture;
        }
    }
    const bool seenBefore = std::find(_seenScaled.begin(), _seenScaled.end(), key) != _seenScaled.end();
    const std::span<const Engine::Color32> pixels = texture.Pixels32();
    if (!seenBefore || _scaled.size() >= kScaledPictures || pixels.empty()) {
        // Drawn at this size for the first time, perhaps for this frame alone (a window growing as it
        // opens): SDL scales it as it copies.
        if (_seenScaledNow.size() < kScaledCandidates) {
            _seenScaledNow.push_back(key);
        }
        return nullptr;
    }
    SDL_Texture* native = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                            target.w, target.h);
    void* locked = nullptr;
    int pitch = 0;
    if (native == nullptr || SDL_LockTexture(native, nullptr, &locked, &pitch) != 0) {
        if (native != nullptr) {
            SDL_DestroyTexture(native);
        }
        return nullptr;
    }
    // The texels SDL's copy would show at each pixel: it steps through them in 16.16 fixed point
    // from half a step in. SDL's rows from the top are the texture's from the bottom.
    const std::int64_t stepX = (static_cast<std::int64_t>(source.w) << 16) / target.w;
    const std::int64_t stepY = (static_cast<std::int64_t>(source.h) << 16) / target.h;
    const auto width = static_cast<std::size_t>(texture.Width());
    for (int y = 0; y < target.h; ++y) {
        const auto sourceRow = static_cast<std::size_t>(source.y + ((stepY / 2 + y * stepY) >> 16));
        const Engine::Color32* from =
            &pixels[(static_cast<std::size_t>(texture.Height()) - 1 - sourceRow) * width];
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked) +
                                                    static_cast<std::ptrdiff_t>(y) * pitch);
        for (int x = 0; x < target.w; ++x) {
            const Engine::Color32 texel = from[source.x + ((stepX / 2 + x * stepX) >> 16)];
            to[x] = (std::uint32_t{texel.a} << 24) | (std::uint32_t{texel.r} << 16) |
                    (std::uint32_t{texel.g} << 8) | texel.b;
        }
    }
    SDL_UnlockTexture(native);
    _scaled.push_back({key, native, _frame});
    return &_scaled.back();
}

void SdlRenderer::DropUnusedScaledCopies() {
    std::erase_if(_scaled, [this](const ScaledPicture& picture) {
        if (picture.LastFrame + 1 >= _frame) {
            return false;
        }
        SDL_DestroyTexture(picture.Native);
        return true;
    });
    std::swap(_seenScaled, _seenScaledNow);
    _seenScaledNow.clear();
}

void SdlRenderer::SubmitTriangles(SDL_Texture* texture, Engine::BlendMode blend) {
    if (_vertices.empty()) {
        return;
    }
    // SDL's software renderer paints triangles without a texture slowly: they are painted into its
    // picture here, when it is one the painter can paint.
    if (texture == nullptr && _painter && _painter->PaintTriangles(_vertices, blend)) {
        ++_drawCalls;
        _vertices.clear();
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

void SdlRenderer::Prepare(const Engine::Texture& texture) {
    Upload(texture);
}

const SdlRenderer::CachedTexture* SdlRenderer::Upload(const Engine::Texture& texture) {
    auto [entry, added] = _textures.try_emplace(texture.InstanceId());
    CachedTexture& cached = entry->second;
    const CachedTexture* drawable = &cached;
    if (!added && cached.Revision == texture.Revision()) {
        return cached.Native != nullptr ? drawable : nullptr;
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
        return cached.Native != nullptr ? drawable : nullptr;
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
        // The layout of the pictures SDL paints into, so that it copies and blends a rectangle of it
        // several pixels at a time.
        cached.Native = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                          texture.Width(), texture.Height());
    }
    cached.Source = &texture;
    cached.Revision = texture.Revision();
    if (cached.Native == nullptr) {
        Engine::Log::Error("Texture '{}' ({} x {}) cannot be uploaded for drawing: {}; it is not drawn",
                           texture.Name(), texture.Width(), texture.Height(), SDL_GetError());
        return nullptr;
    }
    // SDL's software renderer paints triangles from the nearest texel whatever the scale mode; its
    // copied rectangles are to look the same.
    SDL_SetTextureScaleMode(cached.Native, _software || texture.Filter() == Engine::Texture::FilterMode::Point
                                               ? SDL_ScaleModeNearest
                                               : SDL_ScaleModeLinear);
    // Top row first, as SDL counts rows: a rectangle of it is copied upright.
    const auto rowLength = static_cast<std::size_t>(texture.Width());
    const std::size_t rows = pixels.size() / rowLength;
    std::vector<std::uint32_t>& uploaded = _software ? cached.Pixels : _upload;
    uploaded.resize(pixels.size());
    for (std::size_t row = 0; row < rows; ++row) {
        const Engine::Color32* from = &pixels[(rows - 1 - row) * rowLength];
        std::uint32_t* to = &uploaded[row * rowLength];
        for (std::size_t x = 0; x < rowLength; ++x) {
            to[x] = (std::uint32_t{from[x].a} << 24) | (std::uint32_t{from[x].r} << 16) |
                    (std::uint32_t{from[x].g} << 8) | from[x].b;
        }
    }
    SDL_UpdateTexture(cached.Native, nullptr, uploaded.data(), texture.Width() * 4);
    return drawable;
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
    for (const ScaledPicture& picture : _scaled) {
        SDL_DestroyTexture(picture.Native);
    }
    _scaled.clear();
    if (_dimming != nullptr) {
        SDL_DestroyTexture(_dimming);
        _dimming = nullptr;
    }
    for (auto& [id, cached] : _textures) {
        if (cached.Native != nullptr) {
            SDL_DestroyTexture(cached.Native);
        }
    }
    _textures.clear();
}

}  // namespace Platform
