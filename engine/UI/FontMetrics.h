#pragma once

#include <cstdint>

namespace Engine {

// How wide glyphs are and how tall a line is in the game's font, for laying out labels. The platform
// layer implements it over the real font and installs it with SetActive; tests install a fake. All
// sizes are in the label's units (canvas units), for a font size in the same units.
class FontMetrics {
  public:
    virtual ~FontMetrics() = default;

    // How far the pen moves after drawing this glyph.
    virtual float Advance(char32_t codepoint, float fontSize) const = 0;
    // The distance from one line's top to the next line's top.
    virtual float LineHeight(float fontSize) const = 0;
    // The distance from a line's top down to its baseline, where glyphs stand.
    virtual float Ascent(float fontSize) const = 0;
    // An extra shift between two glyphs that follow each other (negative pulls them together).
    virtual float Kerning(char32_t /*left*/, char32_t /*right*/, float /*fontSize*/) const { return 0.0f; }

    // The metrics labels measure with. Until the platform installs the font's own, labels use fixed
    // metrics (FakeFontMetrics), so headless runs without a font still lay out deterministically.
    static const FontMetrics& Active();
    // Installs metrics (not owned; they must outlive their use), or nullptr for the fixed metrics.
    static void SetActive(const FontMetrics* metrics);
    // Changes whenever other metrics are installed, so that labels know to lay out again.
    static std::uint64_t Generation() { return _generation; }

  private:
    static inline const FontMetrics* _active = nullptr;
    static inline std::uint64_t _generation = 0;
};

}  // namespace Engine
