#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/Core/Color.h"
#include "engine/Render/Color32.h"
#include "engine/Resources/Asset.h"

namespace Engine {

// A picture in memory: width × height pixels of 8-bit RGBA. Pixel (0, 0) is the bottom-left corner
// and rows run upwards, as the UI's y axis does (a decoder of top-down files flips the rows).
//
// A texture is readable while it keeps its pixels in memory. The renderer may release them once it
// has uploaded the picture (ReleasePixels); reads then log an error and give transparent black.
// Every change to the pixels raises Revision(), so the renderer knows when to upload again.
class Texture final : public Asset {
  public:
    enum class FilterMode : int32_t { Point = 0, Bilinear = 1 };

    // Largest width or height accepted, in pixels; bigger pictures are refused as bad data.
    static constexpr int kMaximumSize = 8192;
    // Largest picture accepted, in pixels of any shape (2048 x 2048, 16 MB): a picture of the
    // largest sides would take a quarter of a gigabyte.
    static constexpr std::int64_t kMaximumPixels = std::int64_t{2048} * 2048;

    // A texture filled with one colour; nullptr (and one logged error) for a size outside
    // 1..kMaximumSize on a side or past kMaximumPixels.
    static std::unique_ptr<Texture> Create(int width, int height, Color fill = Color::Clear());
    // A texture over decoded pixels (width × height of them, bottom row first); nullptr (and one
    // logged error) when the size is out of range or does not match the pixel count.
    static std::unique_ptr<Texture> Create(int width, int height, std::vector<Color32> pixels);

    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The pixels of every texture alive, together (released pixels included: the picture is then
    // on the graphics card), so that loaders can keep all pictures within a budget.
    static std::int64_t PixelsAlive() { return _pixelsAlive; }

    std::string_view TypeName() const override { return "Texture"; }

    int Width() const { return _width; }
    int Height() const { return _height; }

    FilterMode Filter() const { return _filter; }
    void SetFilterMode(FilterMode filter) { _filter = filter; }

    bool IsReadable() const { return _readable; }
    // Drops the pixels from memory; the texture keeps its size but can no longer be read or written.
    void ReleasePixels();

    // Coordinates outside the picture are clamped to its edge.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    // Sampled with bilinear interpolation at normalised coordinates (0..1, clamped at the edges).
    Color GetPixelBilinear(float u, float v) const;
    // A block of pixels, bottom row first; the block must lie inside the picture.
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    std::vector<Color> GetPixels() const { return GetPixels(0, 0, _width, _height); }
    // Writes a block of blockWidth × blockHeight pixels, bottom row first.
    void SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);

    // The stored pixels, bottom row first (empty once released): what the renderer uploads.
    std::span<const Color32> Pixels32() const { return _pixels; }
    std::uint64_t Revision() const { return _revision; }

  private:
    Texture(int width, int height, std::vector<Color32> pixels);
    bool CheckReadable(const char* operation) const;
    bool CheckBlock(int x, int y, int blockWidth, int blockHeight, const char* operation) const;
    std::size_t IndexOf(int x, int y) const;

    int _width;
    int _height;
    std::vector<Color32> _pixels;
    FilterMode _filter = FilterMode::Bilinear;
    bool _readable = true;
    std::uint64_t _revision = 0;

    static inline std::int64_t _pixelsAlive = 0;
};

}  // namespace Engine
