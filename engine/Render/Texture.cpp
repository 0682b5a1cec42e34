/*
 * Builds in-memory pictures and reads and writes their pixels, held as one array, row after row.
 * Both Create functions refuse a bad size before the constructor runs, so a texture has at least
 * one column and one row, which the clamping in IndexOf relies on. Accessors first check that the
 * pixels are still held, and the block functions then check the block, before the array is
 * indexed. Successful writes raise the revision once per call, whatever the number of pixels.
 */
#include "engine/Render/Texture.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "engine/Core/Log.h"

namespace Engine {
namespace {

bool ValidSize(int width, int height) {
    // Sides and area are limited separately: 8192 x 512 is exactly the 4194304 pixels allowed and
    // passes, while 8192 x 513 has both sides in range and is refused for its area.
    return width >= 1 && height >= 1 && width <= Texture::kMaximumSize && height <= Texture::kMaximumSize &&
           std::int64_t{width} * height <= Texture::kMaximumPixels;
}

void ReportSize(int width, int height) {
    Log::Error(
        "A texture of {} x {} pixels cannot be made: each side must be 1 to {} pixels, and the whole at "
        "most {} pixels",
        width, height, Texture::kMaximumSize, Texture::kMaximumPixels);
}

// t is not clamped here; GetPixelBilinear passes the fraction left by floor, from 0 up to 1.
Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

std::unique_ptr<Texture> Texture::Create(int width, int height, Color fill) {
    if (!ValidSize(width, height)) {
        ReportSize(width, height);
        return nullptr;
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Texture>(
        new Texture(width, height, std::vector<Color32>(count, Color32::From(fill))));
}

std::unique_ptr<Texture> Texture::Create(int width, int height, std::vector<Color32> pixels) {
    if (!ValidSize(width, height)) {
        ReportSize(width, height);
        return nullptr;
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // IndexOf trusts the array to hold exactly width x height entries, so a shorter or longer one
    // is refused.
    if (pixels.size() != count) {
        Log::Error("A texture of {} x {} pixels needs {} pixels, {} were given", width, height, count,
                   pixels.size());
        return nullptr;
    }
    return std::unique_ptr<Texture>(new Texture(width, height, std::move(pixels)));
}

Texture::Texture(int width, int height, std::vector<Color32> pixels)
    : _width(width), _height(height), _pixels(std::move(pixels)) {
    // Counted from the size and not from the array, so the destructor subtracts the same amount
    // even after ReleasePixels has emptied it.
    _pixelsAlive += std::int64_t{_width} * _height;
}

Texture::~Texture() {
    _pixelsAlive -= std::int64_t{_width} * _height;
}

void Texture::ReleasePixels() {
    _pixels.clear();
    // clear() alone keeps the capacity; this asks for the memory itself to be given back.
    _pixels.shrink_to_fit();
    _readable = false;
    ++_revision;
}

bool Texture::CheckReadable(const char* operation) const {
    if (_readable) {
        return true;
    }
    Log::Write(LogLevel::Error,
               fmt::format("Texture '{}' is not readable (its pixels were released); {} does nothing", Name(),
                           operation),
               this);
    return false;
}

bool Texture::CheckBlock(int x, int y, int blockWidth, int blockHeight, const char* operation) const {
    // The far edge is exclusive: with a width of 4, x = 3 and blockWidth = 1 pass (3 + 1 <= 4),
    // blockWidth = 2 does not. An empty block passes, even at x = 4, and the loops then do
    // nothing.
    if (x >= 0 && y >= 0 && blockWidth >= 0 && blockHeight >= 0 && x + blockWidth <= _width &&
        y + blockHeight <= _height) {
        return true;
    }
    Log::Write(LogLevel::Error,
               fmt::format("Texture '{}': {} of the block at ({}, {}) sized {} x {} lies outside its {} x {} "
                           "pixels; nothing is done",
                           Name(), operation, x, y, blockWidth, blockHeight, _width, _height),
               this);
    return false;
}

std::size_t Texture::IndexOf(int x, int y) const {
    // In a 4 x 3 texture, (5, 1) clamps to column 3 and gives index 1 * 4 + 3 = 7.
    const int cx = std::clamp(x, 0, _width - 1);
    const int cy = std::clamp(y, 0, _height - 1);
    return static_cast<std::size_t>(cy) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(cx);
}

Color Texture::GetPixel(int x, int y) const {
    if (!CheckReadable("GetPixel")) {
        return Color::Clear();
    }
    return _pixels[IndexOf(x, y)].ToColor();
}

void Texture::SetPixel(int x, int y, Color color) {
    if (!CheckReadable("SetPixel")) {
        return;
    }
    // Tested before IndexOf, which would clamp the position and overwrite an edge pixel instead.
    // The revision stays as it was.
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return;  // writing outside the picture draws nothing, as a clipped brush would
    }
    _pixels[IndexOf(x, y)] = Color32::From(color);
    ++_revision;
}

Color Texture::GetPixelBilinear(float u, float v) const {
    if (!CheckReadable("GetPixelBilinear")) {
        return Color::Clear();
    }
    // Pixel centres sit at half-pixel positions: u = 0.5 / width is exactly the first column.
    const float px = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(_width) - 0.5f;
    const float py = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(_height) - 0.5f;
    // floor, not a plain cast: at u = 0, px is -0.5, which must give column -1 and fraction 0.5,
    // where a cast would give column 0 and fraction -0.5.
    const float fx = std::floor(px);
    const float fy = std::floor(py);
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    const float tx = px - fx;
    const float ty = py - fy;
    // With a width of 4, u = 0.25 gives px = 0.5, an equal mix of columns 0 and 1. At the borders
    // IndexOf clamps both neighbours to the same column (-1 and 0 both become 0), so the edge
    // colour comes out unmixed.
    const Color bottom = Lerp(_pixels[IndexOf(x0, y0)].ToColor(), _pixels[IndexOf(x0 + 1, y0)].ToColor(), tx);
    const Color top =
        Lerp(_pixels[IndexOf(x0, y0 + 1)].ToColor(), _pixels[IndexOf(x0 + 1, y0 + 1)].ToColor(), tx);
    return Lerp(bottom, top, ty);
}

std::vector<Color> Texture::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
    std::vector<Color> out;
    // The second check runs only if the first passes, so a refused call logs one error. It returns
    // an empty vector, as an empty block does.
    if (!CheckReadable("GetPixels") || !CheckBlock(x, y, blockWidth, blockHeight, "GetPixels")) {
        return out;
    }
    out.reserve(static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockHeight));
    for (int row = y; row < y + blockHeight; ++row) {
        for (int column = x; column < x + blockWidth; ++column) {
            out.push_back(_pixels[IndexOf(column, row)].ToColor());
        }
    }
    return out;
}

void Texture::SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors) {
    if (!CheckReadable("SetPixels") || !CheckBlock(x, y, blockWidth, blockHeight, "SetPixels")) {
        return;
    }
    const std::size_t count = static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockHeight);
    // Checked before the first write, so a refused call leaves the pixels and the revision
    // untouched.
    if (colors.size() != count) {
        Log::Write(LogLevel::Error,
                   fmt::format("Texture '{}': SetPixels of a {} x {} block needs {} colours, {} were given; "
                               "nothing is done",
                               Name(), blockWidth, blockHeight, count, colors.size()),
                   this);
        return;
    }
    std::size_t next = 0;
    for (int row = y; row < y + blockHeight; ++row) {
        for (int column = x; column < x + blockWidth; ++column) {
            // Colours are taken in order, row by row: for a 2 x 2 block at (1, 1), colors[2] lands
            // on pixel (1, 2).
            _pixels[IndexOf(column, row)] = Color32::From(colors[next++]);
        }
    }
    ++_revision;
}

}  // namespace Engine
