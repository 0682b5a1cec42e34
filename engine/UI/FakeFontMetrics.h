#pragma once

#include "engine/UI/FontMetrics.h"

namespace Engine {

// Metrics of an imaginary fixed-width font: every glyph is the same width and lines are evenly
// spaced, both in proportion to the font size (in ems). Labels measured with it have sizes that a
// test can work out by hand: at font size 20 with the defaults, "Hello" is 5 × 10 wide and 24 tall.
// The baseline lies one em below a line's top.
class FakeFontMetrics final : public FontMetrics {
  public:
    static constexpr float kDefaultAdvanceEm = 0.5f;
    static constexpr float kDefaultLineHeightEm = 1.2f;

    explicit FakeFontMetrics(float advanceEm = kDefaultAdvanceEm, float lineHeightEm = kDefaultLineHeightEm)
        : _advanceEm(advanceEm), _lineHeightEm(lineHeightEm) {}

    float Advance(char32_t /*codepoint*/, float fontSize) const override { return _advanceEm * fontSize; }
    float LineHeight(float fontSize) const override { return _lineHeightEm * fontSize; }
    float Ascent(float fontSize) const override { return fontSize; }

  private:
    float _advanceEm;
    float _lineHeightEm;
};

}  // namespace Engine
