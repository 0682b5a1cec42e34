/*
 * Opens one font file twice through SDL_ttf, measures text with one handle and rasterises glyphs
 * with the other, and caches both results. Rasterising changes the size of its handle, which is
 * why the metrics need their own. Measurements are kept in ems and multiplied by the size asked
 * for. A new glyph is drawn to a surface, cropped to its ink and copied into an atlas page filled
 * shelf by shelf. Install makes the font current for layout and drawing, and the destructor
 * withdraws it before the handles close.
 */
#include "platform/sdl/SdlFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/Core/Log.h"

namespace Platform {
namespace {

// The size the metrics font is opened at, in pixels: large, so that the whole-pixel advances and
// kerning SDL_ttf reports are within 1/256 of an em of the font's own.
constexpr int kMetricsSize = 256;
// Empty pixels kept around each glyph in a page, so that filtering never reaches a neighbour.
constexpr int kPadding = 1;

std::uint64_t PairKey(std::uint32_t high, std::uint32_t low) {
    // Each value has 32 bits to itself, so two different pairs never share a key: (1, 65) becomes
    // 0x100000041.
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

// Why the file cannot be a font, before SDL_ttf is asked (its messages do not say).
std::string FileProblem(const std::string& path) {
    std::error_code error;
    // The overload with an error code does not throw when the lookup fails. Links are followed, so
    // a link to a font file passes.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        return "there is no such file";
    }
    if (!std::filesystem::is_regular_file(status)) {
        return "it is not a file";
    }
    return {};
}

}  // namespace

SdlFont::Choice SdlFont::Choose(const std::string& flagPath) {
    if (!flagPath.empty()) {
        return {flagPath, "--font"};
    }
    if (const char* variable = std::getenv(kEnvironmentVariable); variable != nullptr && *variable != '\0') {
        return {variable, kEnvironmentVariable};
    }
    return {kDefaultPath, "the default font"};
}

std::unique_ptr<SdlFont> SdlFont::Open(const Choice& choice) {
    auto fail = [&](const std::string& reason) {
        Engine::Log::Error(
            "The font {} (from {}) cannot be used: {}. Labels are laid out with fixed metrics and no text "
            "is drawn; name another font with --font or {}",
            choice.Path, choice.Setting, reason, kEnvironmentVariable);
        return nullptr;
    };
    if (std::string problem = FileProblem(choice.Path); !problem.empty()) {
        return fail(problem);
    }
    // SDL_ttf counts its starts, so each successful TTF_Init needs one TTF_Quit: in the failure
    // path below, or in the destructor once a font exists.
    if (TTF_Init() != 0) {
        return fail(fmt::format("the font library did not start ({})", TTF_GetError()));
    }
    TTF_Font* metrics = TTF_OpenFont(choice.Path.c_str(), kMetricsSize);
    TTF_Font* raster = metrics != nullptr ? TTF_OpenFont(choice.Path.c_str(), kMetricsSize) : nullptr;
    if (raster == nullptr) {
        // The message is built before anything is closed, as later SDL_ttf calls could replace the
        // error text.
        const std::string reason = fmt::format("it is not a font SDL_ttf can read ({})", TTF_GetError());
        if (metrics != nullptr) {
            TTF_CloseFont(metrics);
        }
        TTF_Quit();
        return fail(reason);
    }
    return std::unique_ptr<SdlFont>(new SdlFont(choice.Path, metrics, raster));
}

std::unique_ptr<SdlFont> SdlFont::OpenForGame(const std::string& flagPath) {
    const Choice choice = Choose(flagPath);
    std::unique_ptr<SdlFont> font = Open(choice);
    if (font != nullptr) {
        font->Install();
        Engine::Log::Info("Texts are drawn in the font {} (from {})", choice.Path, choice.Setting);
    }
    return font;
}

SdlFont::SdlFont(std::string path, TTF_Font* metricsFont, TTF_Font* rasterFont)
    : _path(std::move(path)), _metricsFont(metricsFont), _rasterFont(rasterFont), _rasterSize(kMetricsSize) {
    // NaN marks an entry not measured yet, because 0 is a real result, above all for kerning. The
    // pair table has 128 × 128 = 16384 entries.
    _asciiAdvanceEm.assign(kTableSize, std::numeric_limits<float>::quiet_NaN());
    _asciiKerningEm.assign(static_cast<std::size_t>(kTableSize) * kTableSize,
                           std::numeric_limits<float>::quiet_NaN());
    // A line skip of 298 pixels at size 256 is kept as about 1.164 em, and LineHeight(32) then
    // gives 37.25.
    _lineHeightEm = static_cast<float>(TTF_FontLineSkip(_metricsFont)) / kMetricsSize;
    _ascentEm = static_cast<float>(TTF_FontAscent(_metricsFont)) / kMetricsSize;
}

SdlFont::~SdlFont() {
    // Each role is given up only if this font still holds it, so a font installed later stays in
    // place.
    if (&Engine::FontMetrics::Active() == this) {
        Engine::FontMetrics::SetActive(nullptr);
    }
    if (Engine::GlyphSource::Active() == this) {
        Engine::GlyphSource::SetActive(nullptr);
    }
    // Both handles must be closed before TTF_Quit, which may shut the library down.
    TTF_CloseFont(_rasterFont);
    TTF_CloseFont(_metricsFont);
    TTF_Quit();
}

void SdlFont::Install() {
    // The engine gets a bare pointer and the caller keeps ownership, so the font has to outlive
    // its use; the destructor ends both registrations.
    Engine::FontMetrics::SetActive(this);
    Engine::GlyphSource::SetActive(this);
}

float SdlFont::Advance(char32_t codepoint, float fontSize) const {
    auto measure = [&] {
        int advance = 0;
        // A codepoint the font cannot measure gets an advance of 0, which is cached like any
        // other.
        if (TTF_GlyphMetrics32(_metricsFont, codepoint, nullptr, nullptr, nullptr, nullptr, &advance) != 0) {
            advance = 0;
        }
        return static_cast<float>(advance) / kMetricsSize;
    };
    if (codepoint < kTableSize) {
        // A reference, so the measured value lands in the table itself and the next call finds it
        // there.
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

float SdlFont::LineHeight(float fontSize) const {
    return _lineHeightEm * fontSize;
}

float SdlFont::Ascent(float fontSize) const {
    return _ascentEm * fontSize;
}

float SdlFont::Kerning(char32_t left, char32_t right, float fontSize) const {
    auto measure = [&] {
        return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(_metricsFont, left, right)) / kMetricsSize;
    };
    if (left < kTableSize && right < kTableSize) {
        // One row per left character: for "AV" the index is 65 × 128 + 86 = 8406. If either
        // character is outside the table, the pair goes to the map below.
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

std::optional<SdlFont::Glyph> SdlFont::GetGlyph(char32_t codepoint, int pixelSize) {
    // Only a size out of range gives no value. A glyph that cannot be drawn still comes back as a
    // Glyph, just without a picture.
    if (pixelSize < 1 || pixelSize > kMaximumPixelSize) {
        return std::nullopt;
    }
    const std::uint64_t key = PairKey(static_cast<std::uint32_t>(pixelSize), codepoint);
    auto found = _glyphs.find(key);
    if (found == _glyphs.end()) {
        // Failures are stored too, so a glyph that could not be made is neither tried nor logged
        // again on later frames.
        found = _glyphs.emplace(key, Rasterise(codepoint, pixelSize)).first;
    }
    return found->second;
}

SdlFont::Glyph SdlFont::Rasterise(char32_t codepoint, int pixelSize) {
    Glyph glyph;
    if (pixelSize != _rasterSize) {
        if (TTF_SetFontSize(_rasterFont, pixelSize) != 0) {
            Engine::Log::Error("The font {} cannot be set to {} pixels: {}", _path, pixelSize,
                               TTF_GetError());
            return glyph;
        }
        // Recorded only after the change succeeded, so that a failed one does not make the next
        // glyph believe the handle already has that size.
        _rasterSize = pixelSize;
    }
    int minX = 0;
    int advance = 0;
    if (TTF_GlyphMetrics32(_rasterFont, codepoint, &minX, nullptr, nullptr, nullptr, &advance) != 0) {
        return glyph;  // the font cannot make it: nothing is drawn, nothing is asked again
    }
    glyph.Advance = static_cast<float>(advance);
    ++_rasterised;
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(_rasterFont, codepoint, SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        return glyph;  // a space has no picture
    }
    // SDL_ttf draws the glyph as a one-letter line: the baseline is `ascent` rows from the top, and
    // the pen starts far enough in that a glyph reaching left of it is not cut.
    const int ascent = TTF_FontAscent(_rasterFont);
    // With minX = -3 the pen stands at column 3 of the surface; with minX at 0 or more it stands
    // at column 0.
    const int penX = std::max(0, -minX);
    SDL_LockSurface(surface);
    const SDL_PixelFormat& format = *surface->format;
    auto alphaAt = [&](int x, int y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                          static_cast<std::ptrdiff_t>(y) * surface->pitch;
        std::uint32_t pixel = 0;
        // Copying the bytes avoids an unaligned read, and the format's mask and shift find the
        // alpha wherever the surface keeps it.
        SDL_memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * format.BytesPerPixel, format.BytesPerPixel);
        return static_cast<std::uint8_t>((pixel & format.Amask) >> format.Ashift);
    };
    // The inked part only.
    int left = surface->w;
    // The bounds start inside out, left at the width and right at -1. A surface without ink leaves
    // them so and the copy below is skipped; a single inked pixel at x = 5 sets both to 5, a width
    // of 1.
    int right = -1;
    int top = surface->h;
    int bottom = -1;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (alphaAt(x, y) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right >= left) {
        const int width = right - left + 1;
        const int height = bottom - top + 1;
        // The padding is paid for on both sides, so 10 × 14 pixels of ink take a block of 12 × 16.
        if (const auto place = Allocate(width + 2 * kPadding, height + 2 * kPadding)) {
            auto [page, corner] = *place;
            _block.assign(static_cast<std::size_t>(width * height), Engine::Color(1, 1, 1, 0));
            // Pages run bottom row first; the surface top row first.
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    // With a height of 3, surface row 0 goes to block row 2 and row 2 to block row
                    // 0. Only alpha is written; the colour stays white from the assign above.
                    _block[static_cast<std::size_t>((height - 1 - y) * width + x)].a =
                        static_cast<float>(alphaAt(left + x, top + y)) / 255.0f;
                }
            }
            const glm::ivec2 origin = corner + glm::ivec2(kPadding);
            page->SetPixels(origin.x, origin.y, width, height, _block);
            glyph.Atlas = page;
            glyph.Uv = {static_cast<float>(origin.x) / kPageSize, static_cast<float>(origin.y) / kPageSize,
                        static_cast<float>(width) / kPageSize, static_cast<float>(height) / kPageSize};
            // The box is measured from the pen on the baseline, with y pointing up. With an ascent
            // of 30, ink whose last row is 29 has its bottom at 30 - 29 - 1 = 0, on the baseline,
            // and ink down to row 35 has it at -6. Taking penX off the left edge undoes the shift
            // of the pen.
            glyph.Box = {static_cast<float>(left - penX), static_cast<float>(ascent - bottom - 1),
                         static_cast<float>(width), static_cast<float>(height)};
        } else {
            Engine::Log::Error(
                "The glyph U+{:04X} of the font {} at {} pixels is larger than an atlas page; "
                "it is not drawn",
                static_cast<std::uint32_t>(codepoint), _path, pixelSize);
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return glyph;
}

std::optional<std::pair<Engine::Texture*, glm::ivec2>> SdlFont::Allocate(int width, int height) {
    // Whatever passes this test fits an empty page, so one new page is enough below.
    if (width > kPageSize || height > kPageSize) {
        return std::nullopt;
    }
    // With the next free column at 500, a block 20 wide would end at 520, past 512, and so starts
    // a new shelf.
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
        // The pages are held by pointer, so the texture addresses kept in cached glyphs stay valid
        // when this vector grows.
        _pages.push_back(std::move(page));
        _shelfX = 0;
        _shelfY = 0;
        _shelfHeight = 0;
    }
    const glm::ivec2 corner(_shelfX, _shelfY);
    _shelfX += width;
    // The open shelf may still grow, as nothing lies above it yet. That is why the page test above
    // takes the larger of the two heights: a block 30 high on a shelf at row 490 would reach 520
    // and needs a new page.
    _shelfHeight = std::max(_shelfHeight, height);
    return std::make_pair(_pages.back().get(), corner);
}

}  // namespace Platform
