#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <span>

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

// A triangle's corner as SDL's software renderer places it: cut to a whole pixel, counted in half
// pixels, so that a pixel's middle is on the grid.
struct HalfPixel {
    std::int64_t X = 0;
    std::int64_t Y = 0;
};

std::int64_t Cross(HalfPixel a, HalfPixel b, std::int64_t x, std::int64_t y) {
    return (b.X - a.X) * (y - a.Y) - (b.Y - a.Y) * (x - a.X);
}

// Whether the edge from `a` to `b` is a top or a left one, whose pixel middles are the triangle's:
// two triangles sharing an edge paint each pixel on it once.
bool IsTopLeft(HalfPixel a, HalfPixel b, bool clockwise) {
    if (clockwise) {
        return (a.Y == b.Y && a.X < b.X) || b.Y < a.Y;
    }
    return (a.Y == b.Y && b.X < a.X) || a.Y < b.Y;
}

std::int64_t FloorDivide(std::int64_t value, std::int64_t by) {
    const std::int64_t quotient = value / by;
    return quotient * by > value ? quotient - 1 : quotient;
}

// Corners farther out than this are left to SDL: the arithmetic below stays well inside 64 bits.
constexpr float kBlendedCornerLimit = 1 << 20;

// Pixels are 0x..RRGGBB: blue in the lowest byte, alpha (if any) in the highest.
std::uint32_t BlendOver(std::uint32_t to, std::uint32_t rgb, std::uint32_t alpha) {
    // SDL's blend of a picture with alpha of its own, as its blitter rounds it: the colour's share
    // and the picture's, each rounded down.
    const auto blend = [&](int shift, std::uint32_t over) {
        return ((((over >> shift) & 0xff) * alpha >> 8) + (((to >> shift) & 0xff) * (255 - alpha) >> 8))
               << shift;
    };
    return blend(24, 0xff000000u) | blend(16, rgb) | blend(8, rgb) | blend(0, rgb);
}

std::uint32_t AddTo(std::uint32_t to, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    const std::uint32_t red = std::min<std::uint32_t>(((to >> 16) & 0xff) + r, 255);
    const std::uint32_t green = std::min<std::uint32_t>(((to >> 8) & 0xff) + g, 255);
    const std::uint32_t blue = std::min<std::uint32_t>((to & 0xff) + b, 255);
    return (to & 0xff000000) | (red << 16) | (green << 8) | blue;
}

// Blends the triangle `corners` (SDL's pixels, y down) into `picture` as SDL's software renderer
// would, clipped to `clip`, but straight into it: SDL paints it into a picture of its bounds of its
// own first and blends that over. The same pixels (those whose middles are inside, by the top-left
// rule), the same colours (each corner's weighted by the pixel's place, cut to whole values) and the
// same blend, within SDL's rounding.
void BlendTriangle(SDL_Surface* picture, const SDL_Rect& clip, const SDL_Vertex* corners, bool additive) {
    HalfPixel d[3];
    for (int k = 0; k < 3; ++k) {
        d[k] = {std::int64_t{static_cast<int>(corners[k].position.x)} * 2,
                std::int64_t{static_cast<int>(corners[k].position.y)} * 2};
    }
    std::int64_t area = Cross(d[0], d[1], d[2].X, d[2].Y);
    if (area == 0) {
        return;
    }
    const std::int64_t minX = std::min({d[0].X, d[1].X, d[2].X});
    const std::int64_t minY = std::min({d[0].Y, d[1].Y, d[2].Y});
    const std::int64_t maxX = std::max({d[0].X, d[1].X, d[2].X});
    const std::int64_t maxY = std::max({d[0].Y, d[1].Y, d[2].Y});
    const std::int64_t left = std::max<std::int64_t>(minX >> 1, clip.x);
    const std::int64_t top = std::max<std::int64_t>(minY >> 1, clip.y);
    const std::int64_t right = std::min<std::int64_t>((minX >> 1) + ((maxX - minX) >> 1), clip.x + clip.w);
    const std::int64_t bottom = std::min<std::int64_t>((minY >> 1) + ((maxY - minY) >> 1), clip.y + clip.h);
    if (left >= right || top >= bottom) {
        return;
    }
    // Edge k faces corner k; its value at a pixel's middle is corner k's weight there, times the area.
    const bool clockwise = area > 0;
    const std::int64_t sign = clockwise ? 1 : -1;
    area *= sign;
    const std::int64_t startX = left * 2 + 1;
    const std::int64_t startY = top * 2 + 1;
    std::int64_t row[3];
    std::int64_t stepX[3];
    std::int64_t stepY[3];
    std::int64_t bias[3];
    for (int k = 0; k < 3; ++k) {
        const HalfPixel a = d[(k + 1) % 3];
        const HalfPixel b = d[(k + 2) % 3];
        row[k] = Cross(a, b, startX, startY) * sign;
        stepX[k] = (a.Y - b.Y) * 2 * sign;
        stepY[k] = (b.X - a.X) * 2 * sign;
        bias[k] = IsTopLeft(a, b, clockwise) ? 0 : -1;
    }
    const SDL_Color c[3] = {corners[0].color, corners[1].color, corners[2].color};
    const bool uniform = std::memcmp(&c[0], &c[1], sizeof(SDL_Color)) == 0 &&
                         std::memcmp(&c[1], &c[2], sizeof(SDL_Color)) == 0;
    const double perArea = 1.0 / static_cast<double>(area);
    const std::int64_t width = right - left;
    for (std::int64_t y = top; y < bottom; ++y) {
        // The pixels of the row inside all three edges: a run, the triangle being convex.
        std::int64_t from = 0;
        std::int64_t to = width;
        for (int k = 0; k < 3 && from < to; ++k) {
            // Inside edge k where row + stepX * x + bias >= 0.
            if (stepX[k] > 0) {
                from = std::max(from, -FloorDivide(row[k] + bias[k], stepX[k]));
            } else if (stepX[k] < 0) {
                to = std::min(to, FloorDivide(row[k] + bias[k], -stepX[k]) + 1);
            } else if (row[k] + bias[k] < 0) {
                to = from;
            }
        }
        auto* pixels = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(picture->pixels) +
                                                        y * picture->pitch) +
                       left;
        if (uniform) {
            const SDL_Color color = c[0];
            const std::uint32_t rgb =
                (std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | color.b;
            if (additive) {
                // SDL's additive blit weighs the colour by its alpha first.
                const std::uint32_t r = color.a < 255 ? color.r * color.a / 255u : color.r;
                const std::uint32_t g = color.a < 255 ? color.g * color.a / 255u : color.g;
                const std::uint32_t b = color.a < 255 ? color.b * color.a / 255u : color.b;
                for (std::int64_t x = from; x < to; ++x) {
                    pixels[x] = AddTo(pixels[x], r, g, b);
                }
            } else if (color.a == 255) {
                for (std::int64_t x = from; x < to; ++x) {
                    pixels[x] = (pixels[x] & 0xff000000u) | rgb;
                }
            } else if (color.a != 0) {
                for (std::int64_t x = from; x < to; ++x) {
                    pixels[x] = BlendOver(pixels[x], rgb, color.a);
                }
            }
        } else {
            for (std::int64_t x = from; x < to; ++x) {
                const std::int64_t w0 = row[0] + stepX[0] * x;
                const std::int64_t w1 = row[1] + stepX[1] * x;
                const std::int64_t w2 = row[2] + stepX[2] * x;
                // Each corner's colour weighted by its share, cut to a whole value; the half keeps
                // an exact share from being cut one short by the division's rounding.
                const auto mix = [&](std::uint8_t SDL_Color::*channel) {
                    const std::int64_t sum =
                        w0 * (c[0].*channel) + w1 * (c[1].*channel) + w2 * (c[2].*channel);
                    return static_cast<std::uint32_t>((static_cast<double>(sum) + 0.5) * perArea);
                };
                const std::uint32_t r = mix(&SDL_Color::r);
                const std::uint32_t g = mix(&SDL_Color::g);
                const std::uint32_t b = mix(&SDL_Color::b);
                const std::uint32_t a = mix(&SDL_Color::a);
                if (additive) {
                    pixels[x] = a < 255 ? AddTo(pixels[x], r * a / 255, g * a / 255, b * a / 255)
                                        : AddTo(pixels[x], r, g, b);
                } else if (a == 255) {
                    pixels[x] = (pixels[x] & 0xff000000u) | (r << 16) | (g << 8) | b;
                } else if (a != 0) {
                    pixels[x] = BlendOver(pixels[x], (r << 16) | (g << 8) | b, a);
                }
            }
        }
        for (int k = 0; k < 3; ++k) {
            row[k] += stepY[k];
        }
    }
}

// Copies `pixels` (ARGB8888, `rect`'s size, rows from the top) onto `rect` of `picture`, tinted by
// `color` and blended, by the arithmetic of SDL's copy of a texture with alpha of its own: a pixel's
// colour and alpha times the tint's (out of 255) when there is a tint, then blended by that alpha.
void BlendPicture(SDL_Surface* picture, const std::uint32_t* pixels, const SDL_Rect& rect, SDL_Color color,
                  bool additive) {
    const bool tinted = (color.r & color.g & color.b) != 255;
    const bool faded = color.a != 255;
    for (int y = 0; y < rect.h; ++y) {
        const std::uint32_t* from = pixels + static_cast<std::size_t>(y) * rect.w;
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(picture->pixels) +
                                                    (rect.y + y) * picture->pitch) +
                   rect.x;
        for (int x = 0; x < rect.w; ++x) {
            const std::uint32_t texel = from[x];
            std::uint32_t alpha = texel >> 24;
            if (!additive && !tinted && !faded) {
                // SDL blends an untinted picture by the blend of a picture with alpha of its own.
                if (alpha == 255) {
                    to[x] = (to[x] & 0xff000000u) | (texel & 0xffffff);
                } else if (alpha != 0) {
                    to[x] = BlendOver(to[x], texel & 0xffffff, alpha);
                }
                continue;
            }
            std::uint32_t r = (texel >> 16) & 0xff;
            std::uint32_t g = (texel >> 8) & 0xff;
            std::uint32_t b = texel & 0xff;
            if (tinted) {
                r = r * color.r / 255;
                g = g * color.g / 255;
                b = b * color.b / 255;
            }
            if (faded) {
                alpha = alpha * color.a / 255;
            }
            if (alpha < 255) {
                r = r * alpha / 255;
                g = g * alpha / 255;
                b = b * alpha / 255;
            }
            if (additive) {
                to[x] = AddTo(to[x], r, g, b);
                continue;
            }
            const std::uint32_t under = to[x];
            const std::uint32_t keep = 255 - alpha;
            to[x] = (under & 0xff000000u) | ((r + keep * ((under >> 16) & 0xff) / 255) << 16) |
                    ((g + keep * ((under >> 8) & 0xff) / 255) << 8) | (b + keep * (under & 0xff) / 255);
        }
    }
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* picture)
    : _renderer(renderer), _picture(picture) {
    assert(renderer != nullptr);
    SDL_RendererInfo info;
    _software = SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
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
        SDL_Texture* texture = nullptr;
        glm::ivec2 textureSize(0);
        const SDL_BlendMode blend = ToSdl(command.Blend);
        if (command.Texture != nullptr) {
            texture = Upload(*command.Texture);
            if (texture == nullptr) {
                continue;  // the reason is logged once, at the upload
            }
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
                SDL_Texture* copied = texture;
                if (source.w != rect.w || source.h != rect.h) {
                    if (const ScaledPicture* scaled = ScaledCopy(*command.Texture, source, rect)) {
                        if (BlendScaledCopy(*scaled, rect, color, command.Blend)) {
                            ++_drawCalls;
                            i += 3;
                            continue;
                        }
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
    if (!SDL_IntersectRect(&rect, &whole, &visible)) {
        return false;
    }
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
    }
    const std::uint32_t rgb = (std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | color.b;
    if (_dimmingColor != rgb) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(_dimming, nullptr, &pixels, &pitch) != 0) {
            return false;
        }
        for (int y = 0; y < whole.h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
            std::fill_n(row, whole.w, rgb);
        }
        SDL_UnlockTexture(_dimming);
        _dimmingColor = rgb;
    }
    SDL_SetTextureAlphaMod(_dimming, color.a);
    return SDL_RenderCopy(_renderer, _dimming, &visible, &visible) == 0;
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
    std::vector<std::uint32_t> scaledPixels(static_cast<std::size_t>(target.w) * target.h);
    for (int y = 0; y < target.h; ++y) {
        const auto sourceRow = static_cast<std::size_t>(source.y + ((stepY / 2 + y * stepY) >> 16));
        const Engine::Color32* from =
            &pixels[(static_cast<std::size_t>(texture.Height()) - 1 - sourceRow) * width];
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked) + y * pitch);
        for (int x = 0; x < target.w; ++x) {
            const Engine::Color32 texel = from[source.x + ((stepX / 2 + x * stepX) >> 16)];
            to[x] = (std::uint32_t{texel.a} << 24) | (std::uint32_t{texel.r} << 16) |
                    (std::uint32_t{texel.g} << 8) | texel.b;
        }
        std::copy_n(to, target.w, &scaledPixels[static_cast<std::size_t>(y) * target.w]);
    }
    SDL_UnlockTexture(native);
    _scaled.push_back({key, native, std::move(scaledPixels), _frame});
    return &_scaled.back();
}

bool SdlRenderer::BlendScaledCopy(const ScaledPicture& picture, const SDL_Rect& rect, SDL_Color color,
                                  Engine::BlendMode blend) {
    SDL_Surface* target = blend != Engine::BlendMode::Opaque ? BlendTarget() : nullptr;
    if (target == nullptr || rect.x < 0 || rect.y < 0 || rect.x + rect.w > target->w ||
        rect.y + rect.h > target->h || SDL_RenderFlush(_renderer) != 0 ||
        (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)) {
        return false;
    }
    BlendPicture(target, picture.Pixels.data(), rect, color, blend == Engine::BlendMode::Additive);
    if (SDL_MUSTLOCK(target)) {
        SDL_UnlockSurface(target);
    }
    return true;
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
    const bool withinReach = std::all_of(_vertices.begin(), _vertices.end(), [](const SDL_Vertex& vertex) {
        return std::abs(vertex.position.x) < kBlendedCornerLimit &&
               std::abs(vertex.position.y) < kBlendedCornerLimit;
    });
    SDL_Surface* target =
        texture == nullptr && blend != Engine::BlendMode::Opaque && withinReach ? BlendTarget() : nullptr;
    // What SDL has queued is painted first, so that the triangles land over it.
    if (target != nullptr && SDL_RenderFlush(_renderer) == 0 &&
        (!SDL_MUSTLOCK(target) || SDL_LockSurface(target) == 0)) {
        SDL_Rect clip{0, 0, target->w, target->h};
        SDL_Rect surfaceClip;
        SDL_GetClipRect(target, &surfaceClip);
        SDL_IntersectRect(&clip, &surfaceClip, &clip);
        for (std::size_t i = 0; i + 3 <= _vertices.size(); i += 3) {
            BlendTriangle(target, clip, &_vertices[i], blend == Engine::BlendMode::Additive);
        }
        if (SDL_MUSTLOCK(target)) {
            SDL_UnlockSurface(target);
        }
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

SDL_Surface* SdlRenderer::BlendTarget() const {
    if (!_software) {
        return nullptr;
    }
    SDL_Surface* picture = _picture;
    if (picture == nullptr) {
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
    _upload.resize(pixels.size());
    for (std::size_t row = 0; row < rows; ++row) {
        const Engine::Color32* from = &pixels[(rows - 1 - row) * rowLength];
        std::uint32_t* to = &_upload[row * rowLength];
        for (std::size_t x = 0; x < rowLength; ++x) {
            to[x] = (std::uint32_t{from[x].a} << 24) | (std::uint32_t{from[x].r} << 16) |
                    (std::uint32_t{from[x].g} << 8) | from[x].b;
        }
    }
    SDL_UpdateTexture(cached.Native, nullptr, _upload.data(), texture.Width() * 4);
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
