#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Platform/Rect.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/RichTextParser.h"
#include "engine/UI/TextLayout.h"

namespace Engine {

// A label: text in one font size and colour, with `<color=#RRGGBB>…</color>` runs (see
// RichTextParser), aligned in its rectangle and, with word wrapping, broken into lines that fit its
// width. Text that does not fit runs out of the rectangle rather than being cut.
//
// Sizes are measured with FontMetrics::Active(). PreferredWidth is the widest line without wrapping;
// PreferredHeight the height of the text wrapped at the rectangle's width; GetPreferredValues
// measures within a given width (the text auto-size of the UI fits plates with it).
//
// For drawing, Runs() gives the laid-out pieces in local space with their boxes, and DrawColorOf a
// piece's colour: its tag's colour, or the label's, with the label's alpha, the button tint and the
// canvas groups' alpha.
class TextLabel final : public Graphic {
  public:
    enum class Alignment : int32_t {
        TopLeft = 0,
        Top = 1,
        TopRight = 2,
        Left = 3,
        Center = 4,
        Right = 5,
        BottomLeft = 6,
        Bottom = 7,
        BottomRight = 8,
    };

    struct Run {
        std::string Text;
        std::optional<Engine::Color> TagColor;
        Engine::Rect Box;  // local space: left, bottom, width, line height
        int Line = 0;
    };

    static constexpr float kDefaultFontSize = 36.0f;

    std::string_view TypeName() const override { return "TextLabel"; }
    // The graphic's fields, then "_text", "_fontSize", "_alignment", "_wordWrapping", "_richText".
    void Fields(FieldVisitor& visitor) override;

    const std::string& Text() const { return _text; }
    void SetText(std::string_view text);
    float FontSize() const { return _fontSize; }
    // Sizes that are not positive are refused with an error; the old size stays.
    void SetFontSize(float size);
    Alignment GetAlignment() const { return _alignment; }
    void SetAlignment(Alignment alignment);
    bool WordWrapping() const { return _wordWrapping; }
    void SetWordWrapping(bool wrapping);
    // When off, markup is shown as written.
    bool RichText() const { return _richText; }
    void SetRichText(bool richText);

    float PreferredWidth() const;
    float PreferredHeight() const;
    // The size of the text laid out within `maxWidth` (wrapped there if word wrapping is on).
    glm::vec2 GetPreferredValues(float maxWidth = TextLayout::kNoWrap) const;
    // The same for another text, in this label's settings.
    glm::vec2 GetPreferredValues(std::string_view text, float maxWidth = TextLayout::kNoWrap) const;

    // The text laid out in the current rectangle, laid out again when anything it depends on changed.
    std::span<const Run> Runs() const;
    int LineCount() const;
    Engine::Color DrawColorOf(const Run& run) const;
    // Lays the text out now (after changes that the label cannot see, such as a font's glyphs).
    void Rebuild();

  private:
    struct LayoutKey {
        std::uint64_t TextVersion = 0;
        std::uint64_t MetricsGeneration = 0;
        Engine::Rect Rect;
        float FontSize = 0.0f;
        Alignment Align = Alignment::Center;
        bool Wrapping = false;
        bool operator==(const LayoutKey&) const = default;
    };

    void TextChanged();
    // Into `runs`, reusing their storage.
    void ParseText(std::string_view text, std::vector<RichTextParser::Run>& runs) const;
    TextLayout Measure(const std::vector<RichTextParser::Run>& runs, float maxWidth) const;
    LayoutKey CurrentKey() const;
    void LayOut(const LayoutKey& key) const;

    std::string _text;
    float _fontSize = kDefaultFontSize;
    Alignment _alignment = Alignment::Center;
    bool _wordWrapping = true;
    bool _richText = true;

    std::vector<RichTextParser::Run> _parsed;
    std::uint64_t _textVersion = 0;
    mutable std::optional<LayoutKey> _laidOutFor;
    mutable TextLayout _layout;  // the last layout, whose memory the next one reuses
    // Never shrunk: the runs past the count keep their texts' memory for the next layout.
    mutable std::vector<Run> _runs;
    mutable std::size_t _runCount = 0;
    mutable int _lineCount = 0;
};

}  // namespace Engine
