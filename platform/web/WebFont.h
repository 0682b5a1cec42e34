#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Core/Color.h"
#include "engine/Render/Texture.h"
#include "engine/UI/FontMetrics.h"
#include "engine/UI/GlyphSource.h"

struct stbtt_fontinfo;

namespace Platform {

// The game's font through stb_truetype, for the browser build: the metrics labels are laid out
// with, and the glyphs they are drawn with, as the desktop's font gives them.
//
// Metrics are taken at a large size and scaled to the size asked for, so they are the same at every
// size and do not depend on the screen. Glyphs are rasterised once per codepoint and pixel size,
// white with their coverage in alpha, into atlas pages (Engine::Textures the renderer uploads like
// any other, and again when a page's Revision changes because new glyphs joined it); a frame that
// draws only glyphs already made rasterises nothing and allocates nothing. Later glyphs join the
// last page, so the renderer should keep the pages' pixels; if it releases a page, new glyphs go to
// a fresh one.
class WebFont final : public Engine::FontMetrics, public Engine::GlyphSource {
  public:
    // Width and height of an atlas page, in pixels.
    static constexpr int kPageSize = 512;

    // Opens the font file at `path`; nullptr, with one logged error naming the file and what the game
    // does instead, when it is missing or not a font.
    static std::unique_ptr<WebFont> Open(const std::string& path);
    // Opens the font and installs it; nullptr (logged) when it cannot be opened.
    static std::unique_ptr<WebFont> OpenForGame(const std::string& path);

    ~WebFont() override;
    WebFont(const WebFont&) = delete;
    WebFont& operator=(const WebFont&) = delete;

    // Makes this font the one labels measure and draw with (it uninstalls itself when destroyed).
    void Install();

    float Advance(char32_t codepoint, float fontSize) const override;
    float LineHeight(float fontSize) const override;
    float Ascent(float fontSize) const override;
    float Kerning(char32_t left, char32_t right, float fontSize) const override;

    std::optional<Glyph> GetGlyph(char32_t codepoint, int pixelSize) override;

    // How many glyph pictures were rasterised so far, and the pages holding them.
    int RasterisedCount() const { return _rasterised; }
    int PageCount() const { return static_cast<int>(_pages.size()); }
    const Engine::Texture& Page(int index) const { return *_pages[static_cast<std::size_t>(index)]; }

  private:
    WebFont(std::string path, std::vector<unsigned char> data);
    // Rasterises a glyph into the atlas; a glyph without a picture when there is nothing to draw.
    Glyph Rasterise(char32_t codepoint, int pixelSize);
    // Room for a block of this size in the pages, opening a new page when the last one is full;
    // nothing when the block is bigger than a page.
    std::optional<std::pair<Engine::Texture*, glm::ivec2>> Allocate(int width, int height);
    // A length in font units at the metrics size, in ems, as whole pixels of that size.
    float MetricsEm(float fontUnits) const;

    std::string _path;
    std::vector<unsigned char> _data;  // the font file: stb_truetype reads the glyphs from it
    std::unique_ptr<stbtt_fontinfo> _font;
    float _unitsPerEm = 0.0f;
    float _lineHeightEm = 0.0f;
    float _ascentEm = 0.0f;

    // Metrics in ems, asked for once each: the game's texts are nearly all ASCII, whose advances and
    // kerning pairs sit in tables made up front (NaN until asked for), so that a new pair in a
    // changing count allocates nothing; other codepoints are kept in maps.
    static constexpr char32_t kTableSize = 128;
    mutable std::vector<float> _asciiAdvanceEm;
    mutable std::vector<float> _asciiKerningEm;  // left × kTableSize + right
    mutable std::unordered_map<char32_t, float> _advanceEm;
    mutable std::unordered_map<std::uint64_t, float> _kerningEm;
    std::unordered_map<std::uint64_t, Glyph> _glyphs;  // by pixel size and codepoint

    std::vector<std::unique_ptr<Engine::Texture>> _pages;
    // The shelf being filled on the last page: its bottom, height, and the next free column.
    int _shelfY = 0;
    int _shelfHeight = 0;
    int _shelfX = 0;
    std::vector<unsigned char> _coverage;  // one glyph's rasterised coverage, rows from the top
    std::vector<Engine::Color> _block;     // its pixels on their way into a page
    int _rasterised = 0;
};

}  // namespace Platform
