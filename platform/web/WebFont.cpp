#include "platform/web/WebFont.h"

#include <fmt/core.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include "engine/Core/Log.h"

namespace Platform {
namespace {

// The size metrics are taken at, in pixels: large, so that metrics cut to whole pixels, as the
// desktop's font reports them, are within 1/256 of an em of the font's own.
constexpr float kMetricsSize = 256.0f;
// Empty pixels kept around each glyph in a page, so that filtering never reaches a neighbour.
constexpr int kPadding = 1;
// Font files larger than this are not the game's font (DejaVu Sans is 740 KB).
constexpr std::uintmax_t kLargestFile = 64u << 20;

std::uint64_t PairKey(std::uint32_t high, std::uint32_t low) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

// The file's bytes, or why it cannot be a font.
std::optional<std::vector<unsigned char>> ReadFontFile(const std::string& path, std::string& problem) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        problem = "there is no such file";
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        problem = "it is not a file";
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kLargestFile) {
        problem = error ? error.message() : fmt::format("it is {} bytes, too large for a font", size);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        problem = "it cannot be read";
        return std::nullopt;
    }
    return data;
}

// Whether every table the font's directory lists lies inside the file: stb_truetype reads a font's
// tables where the directory says they are, without looking at the file's length.
bool TablesInsideFile(const std::vector<unsigned char>& data) {
    const auto read16 = [&](std::size_t at) { return (std::uint32_t{data[at]} << 8) | data[at + 1]; };
    const auto read32 = [&](std::size_t at) { return (read16(at) << 16) | read16(at + 2); };
    constexpr std::size_t kHeader = 12;
    constexpr std::size_t kRecord = 16;
    if (data.size() < kHeader) {
        return false;
    }
    const std::size_t tables = read16(4);
    if (tables == 0 || kHeader + tables * kRecord > data.size()) {
        return false;
    }
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t record = kHeader + i * kRecord;
        const std::uint64_t end = std::uint64_t{read32(record + 8)} + read32(record + 12);
        if (end > data.size()) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<WebFont> WebFont::Open(const std::string& path) {
    auto fail = [&](const std::string& reason) {
        Engine::Log::Error(
            "The font {} cannot be used: {}. Labels are laid out with fixed metrics and no text is drawn",
            path, reason);
        return nullptr;
    };
    std::string problem;
    std::optional<std::vector<unsigned char>> data = ReadFontFile(path, problem);
    if (!data) {
        return fail(problem);
    }
    stbtt_fontinfo font;
    if (!TablesInsideFile(*data) || stbtt_GetFontOffsetForIndex(data->data(), 0) != 0 ||
        stbtt_InitFont(&font, data->data(), 0) == 0) {
        return fail("it is not a whole TrueType font");
    }
    return std::unique_ptr<WebFont>(new WebFont(path, std::move(*data)));
}

std::unique_ptr<WebFont> WebFont::OpenForGame(const std::string& path) {
    std::unique_ptr<WebFont> font = Open(path);
    if (font != nullptr) {
        font->Install();
        Engine::Log::Info("Texts are drawn in the font {}", path);
    }
    return font;
}

WebFont::WebFont(std::string path, std::vector<unsigned char> data)
    : _path(std::move(path)), _data(std::move(data)), _font(std::make_unique<stbtt_fontinfo>()) {
    // Open read these bytes as a font already; the font reads its glyphs from them as they are asked for.
    stbtt_InitFont(_font.get(), _data.data(), 0);
    _unitsPerEm = kMetricsSize / stbtt_ScaleForMappingEmToPixels(_font.get(), kMetricsSize);
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(_font.get(), &ascent, &descent, &lineGap);
    _lineHeightEm = MetricsEm(static_cast<float>(ascent - descent + lineGap));
    _ascentEm = MetricsEm(static_cast<float>(ascent));
    _asciiAdvanceEm.assign(kTableSize, std::numeric_limits<float>::quiet_NaN());
    _asciiKerningEm.assign(static_cast<std::size_t>(kTableSize) * kTableSize,
                           std::numeric_limits<float>::quiet_NaN());
}

WebFont::~WebFont() {
    if (&Engine::FontMetrics::Active() == this) {
        Engine::FontMetrics::SetActive(nullptr);
    }
    if (Engine::GlyphSource::Active() == this) {
        Engine::GlyphSource::SetActive(nullptr);
    }
}

void WebFont::Install() {
    Engine::FontMetrics::SetActive(this);
    Engine::GlyphSource::SetActive(this);
}

float WebFont::MetricsEm(float fontUnits) const {
    // Rounded up to whole pixels of the metrics size, as the desktop's line metrics are.
    return std::ceil(fontUnits * kMetricsSize / _unitsPerEm) / kMetricsSize;
}

float WebFont::Advance(char32_t codepoint, float fontSize) const {
    auto measure = [&] {
        int advance = 0;
        int leftSideBearing = 0;
        stbtt_GetCodepointHMetrics(_font.get(), static_cast<int>(codepoint), &advance, &leftSideBearing);
        return std::round(static_cast<float>(advance) * kMetricsSize / _unitsPerEm) / kMetricsSize;
    };
    if (codepoint < kTableSize) {
        float& em = _asciiAdvanceEm[codepoint];
        if (std::isnan(em)) {
            em = measure();
        }
        return em * fontSize;
    }
    auto found = _advanceEm.find(codepoint);
    if (found == _advanceEm.end()) {
        found = _advanceEm.emplace(codepoint, measure()).first;
    }
    return found->second * fontSize;
}

float WebFont::LineHeight(float fontSize) const {
    return _lineHeightEm * fontSize;
}

float WebFont::Ascent(float fontSize) const {
    return _ascentEm * fontSize;
}

float WebFont::Kerning(char32_t left, char32_t right, float fontSize) const {
    auto measure = [&] {
        const int units =
            stbtt_GetCodepointKernAdvance(_font.get(), static_cast<int>(left), static_cast<int>(right));
        return std::round(static_cast<float>(units) * kMetricsSize / _unitsPerEm) / kMetricsSize;
    };
    if (left < kTableSize && right < kTableSize) {
        float& em = _asciiKerningEm[static_cast<std::size_t>(left) * kTableSize + right];
        if (std::isnan(em)) {
            em = measure();
        }
        return em * fontSize;
    }
    const std::uint64_t key = PairKey(left, right);
    auto found = _kerningEm.find(key);
    if (found == _kerningEm.end()) {
        found = _kerningEm.emplace(key, measure()).first;
    }
    return found->second * fontSize;
}

std::optional<WebFont::Glyph> WebFont::GetGlyph(char32_t codepoint, int pixelSize) {
    if (pixelSize < 1 || pixelSize > kMaximumPixelSize) {
        return std::nullopt;
    }
    const std::uint64_t key = PairKey(static_cast<std::uint32_t>(pixelSize), codepoint);
    auto found = _glyphs.find(key);
    if (found == _glyphs.end()) {
        found = _glyphs.emplace(key, Rasterise(codepoint, pixelSize)).first;
    }
    return found->second;
}

WebFont::Glyph WebFont::Rasterise(char32_t codepoint, int pixelSize) {
    Glyph glyph;
    const int index = stbtt_FindGlyphIndex(_font.get(), static_cast<int>(codepoint));
    const float scale = stbtt_ScaleForMappingEmToPixels(_font.get(), static_cast<float>(pixelSize));
    int advance = 0;
    int leftSideBearing = 0;
    stbtt_GetGlyphHMetrics(_font.get(), index, &advance, &leftSideBearing);
    // Whole pixels, as the desktop's glyphs advance.
    glyph.Advance = std::round(static_cast<float>(advance) * scale);
    ++_rasterised;
    // The picture's box from the pen on the baseline, y down.
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    stbtt_GetGlyphBitmapBox(_font.get(), index, scale, scale, &x0, &y0, &x1, &y1);
    const int boxWidth = x1 - x0;
    const int boxHeight = y1 - y0;
    if (boxWidth <= 0 || boxHeight <= 0) {
        return glyph;  // a space has no picture
    }
    _coverage.assign(static_cast<std::size_t>(boxWidth) * static_cast<std::size_t>(boxHeight), 0);
    stbtt_MakeGlyphBitmap(_font.get(), _coverage.data(), boxWidth, boxHeight, boxWidth, scale, scale, index);
    auto alphaAt = [&](int x, int y) { return _coverage[static_cast<std::size_t>(y) * boxWidth + x]; };
    // The inked part only.
    int left = boxWidth;
    int right = -1;
    int top = boxHeight;
    int bottom = -1;
    for (int y = 0; y < boxHeight; ++y) {
        for (int x = 0; x < boxWidth; ++x) {
            if (alphaAt(x, y) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < left) {
        return glyph;
    }
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    const auto place = Allocate(width + 2 * kPadding, height + 2 * kPadding);
    if (!place) {
        Engine::Log::Error(
            "The glyph U+{:04X} of the font {} at {} pixels is larger than an atlas page; it is not drawn",
            static_cast<std::uint32_t>(codepoint), _path, pixelSize);
        return glyph;
    }
    auto [page, corner] = *place;
    _block.assign(static_cast<std::size_t>(width * height), Engine::Color(1, 1, 1, 0));
    // Pages run bottom row first; the coverage top row first.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            _block[static_cast<std::size_t>((height - 1 - y) * width + x)].a =
                static_cast<float>(alphaAt(left + x, top + y)) / 255.0f;
        }
    }
    const glm::ivec2 origin = corner + glm::ivec2(kPadding);
    page->SetPixels(origin.x, origin.y, width, height, _block);
    glyph.Atlas = page;
    glyph.Uv = {static_cast<float>(origin.x) / kPageSize, static_cast<float>(origin.y) / kPageSize,
                static_cast<float>(width) / kPageSize, static_cast<float>(height) / kPageSize};
    // The inked bottom row is y0 + bottom rows below the baseline, y down.
    glyph.Box = {static_cast<float>(x0 + left), static_cast<float>(-(y0 + bottom) - 1),
                 static_cast<float>(width), static_cast<float>(height)};
    return glyph;
}

std::optional<std::pair<Engine::Texture*, glm::ivec2>> WebFont::Allocate(int width, int height) {
    if (width > kPageSize || height > kPageSize) {
        return std::nullopt;
    }
    if (!_pages.empty() && _shelfX + width > kPageSize) {
        // The next shelf starts above this one.
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    // A page the renderer released after uploading it takes no more glyphs; the ones it has stay.
    if (_pages.empty() || !_pages.back()->IsReadable() ||
        _shelfY + std::max(_shelfHeight, height) > kPageSize) {
        // White and see-through, so that filtering at a glyph's edge blends towards white, not black.
        std::unique_ptr<Engine::Texture> page =
            Engine::Texture::Create(kPageSize, kPageSize, Engine::Color(1, 1, 1, 0));
        page->SetName(fmt::format("Font atlas {}", _pages.size() + 1));
        _pages.push_back(std::move(page));
        _shelfX = 0;
        _shelfY = 0;
        _shelfHeight = 0;
    }
    const glm::ivec2 corner(_shelfX, _shelfY);
    _shelfX += width;
    _shelfHeight = std::max(_shelfHeight, height);
    return std::make_pair(_pages.back().get(), corner);
}

}  // namespace Platform
