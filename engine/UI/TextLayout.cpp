/*
 * Lays text out in three passes: Build decodes the runs into glyphs, groups the glyphs into lines,
 * then cuts each line where the run changes. Lines are ranges of glyph indexes, and each glyph
 * remembers its run and byte range, so a piece's text can be copied from the run it came from. The
 * buffers are members that Build refills from the start, so a result holds only until the next
 * Build.
 */
#include "engine/UI/TextLayout.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "engine/UI/FontMetrics.h"

namespace Engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Only space and tab allow a break; a no-break space (U+00A0) keeps its neighbours together like a
// letter.
bool IsBreakingSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

using Glyph = TextLayout::Glyph;

// Holds references, so the glyphs must be complete before it is used and must outlive it.
class Breaker {
  public:
    Breaker(const std::vector<Glyph>& glyphs, const FontMetrics& metrics, float fontSize)
        : _glyphs(glyphs), _metrics(metrics), _fontSize(fontSize) {}

    // Width of glyphs [begin, end) set on one line.
    float Measure(std::size_t begin, std::size_t end) const {
        float width = 0.0f;
        for (std::size_t i = begin; i < end; ++i) {
            // The first glyph of a range takes no kerning from the glyph before it. Advances 10
            // and 12 with kerning -1 give 21.
            width += _glyphs[i].Advance + (i > begin ? Kern(i) : 0.0f);
        }
        return width;
    }
    // Reads glyph i - 1, so `i` must be at least 1; callers test it against the start of their
    // range. The pair may span two runs, so a colour change keeps the kerning.
    float Kern(std::size_t i) const {
        return _metrics.Kerning(_glyphs[i - 1].Codepoint, _glyphs[i].Codepoint, _fontSize);
    }

  private:
    const std::vector<Glyph>& _glyphs;
    const FontMetrics& _metrics;
    float _fontSize;
};

}  // namespace

TextLayout::TextLayout(const std::vector<RichTextParser::Run>& runs, const FontMetrics& metrics,
                       float fontSize, float wrapWidth) {
    Build(runs, metrics, fontSize, wrapWidth);
}

void TextLayout::Build(const std::vector<RichTextParser::Run>& runs, const FontMetrics& metrics,
                       float fontSize, float wrapWidth) {
    _lineHeight = metrics.LineHeight(fontSize);
    _glyphs.clear();
    _lines.clear();
    _lineWidths.clear();
    std::vector<Glyph>& glyphs = _glyphs;
    std::vector<std::pair<std::size_t, std::size_t>>& lines = _lines;
    std::size_t pieces = 0;
    for (std::size_t run = 0; run < runs.size(); ++run) {
        const std::string_view text = runs[run].Text;
        std::size_t at = 0;
        while (at < text.size()) {
            Glyph glyph;
            glyph.Run = run;
            glyph.Begin = at;
            glyph.Codepoint = DecodeUtf8(text, at);
            glyph.End = at;
            glyph.Advance = glyph.Codepoint == U'\n' ? 0.0f : metrics.Advance(glyph.Codepoint, fontSize);
            glyphs.push_back(glyph);
        }
    }
    // An empty text has no lines at all, whereas a lone '\n' gives two empty ones.
    if (glyphs.empty()) {
        _pieceCount = 0;
        return;
    }

    const Breaker breaker(glyphs, metrics, fontSize);
    // A zero, negative, infinite or NaN width turns wrapping off.
    const bool wrapping = wrapWidth > 0.0f && wrapWidth < kNoWrap;
    std::size_t start = 0;
    std::optional<std::size_t> lastSpace;
    float x = 0.0f;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const char32_t c = glyphs[i].Codepoint;
        if (c == U'\n') {
            lines.emplace_back(start, i);
            start = i + 1;
            lastSpace.reset();
            x = 0.0f;
            continue;
        }
        float advance = glyphs[i].Advance + (i > start ? breaker.Kern(i) : 0.0f);
        // Spaces never cause a break, so they may hang past the width, and `i > start` leaves at
        // least one glyph on a line, however narrow the width. It loops because the carried word
        // may still be too wide: at width 30, with 'a', 'b' and the space 10 wide and 'W' 25, "a
        // bW" first breaks at the space, then 10 + 25 is over 30 again, giving "a", "b", "W".
        while (wrapping && !IsBreakingSpace(c) && i > start && x + advance > wrapWidth) {
            if (lastSpace) {
                std::size_t end = *lastSpace;
                // Drops the whole row of spaces before the break; stopping at `start` turns a line
                // of spaces only into an empty range.
                while (end > start && IsBreakingSpace(glyphs[end - 1].Codepoint)) {
                    --end;
                }
                lines.emplace_back(start, end);
                start = *lastSpace + 1;
            } else {
                lines.emplace_back(start, i);
                start = i;
            }
            lastSpace.reset();
            // The glyphs since `start` move to the new line, so both the width so far and this
            // glyph's kerning are worked out afresh.
            x = breaker.Measure(start, i);
            advance = glyphs[i].Advance + (i > start ? breaker.Kern(i) : 0.0f);
        }
        if (IsBreakingSpace(c)) {
            lastSpace = i;
        }
        x += advance;
    }
    // Added even when empty, so "a\n" has two lines. Spaces at the end of the text stay in the
    // line's width.
    lines.emplace_back(start, glyphs.size());

    for (std::size_t line = 0; line < lines.size(); ++line) {
        const auto [begin, end] = lines[line];
        _lineWidths.push_back(breaker.Measure(begin, end));
        std::size_t pieceBegin = begin;
        while (pieceBegin < end) {
            std::size_t pieceEnd = pieceBegin + 1;
            while (pieceEnd < end && glyphs[pieceEnd].Run == glyphs[pieceBegin].Run) {
                ++pieceEnd;
            }
            const RichTextParser::Run& run = runs[glyphs[pieceBegin].Run];
            // Pieces and their texts are reused from the last layout, so laying out again allocates
            // nothing once a label has shown texts of this shape.
            if (pieces == _pieces.size()) {
                _pieces.emplace_back();
            }
            Piece& piece = _pieces[pieces++];
            piece.Text.assign(run.Text, glyphs[pieceBegin].Begin,
                              glyphs[pieceEnd - 1].End - glyphs[pieceBegin].Begin);
            piece.Color = run.Color;
            piece.Line = static_cast<int>(line);
            // Includes the kerning across the piece boundary, so pieces meet as if the line were
            // one run: with advances 10 and 12 and kerning -1, the second piece starts at 9 and
            // ends at 21, the line's width.
            piece.X =
                pieceBegin > begin ? breaker.Measure(begin, pieceBegin) + breaker.Kern(pieceBegin) : 0.0f;
            piece.Width = breaker.Measure(pieceBegin, pieceEnd);
            pieceBegin = pieceEnd;
        }
    }
    _pieceCount = pieces;
}

// Keeps the current layout: added pieces lie past `_pieceCount`. Growing can move the pieces, so a
// span taken from Pieces() earlier must not be used afterwards.
void TextLayout::MakeRoom() {
    _glyphs.reserve(std::max(_glyphs.capacity(), kTextRoom));
    _lines.reserve(std::max(_lines.capacity(), kPieceRoom));
    _lineWidths.reserve(std::max(_lineWidths.capacity(), kPieceRoom));
    if (_pieces.size() < kPieceRoom) {
        _pieces.resize(kPieceRoom);
    }
    for (Piece& piece : _pieces) {
        piece.Text.reserve(kTextRoom);
    }
}

// Needs `at` below the text's size. Every path moves `at` forward, which is what ends Build's
// decoding loop.
char32_t TextLayout::DecodeUtf8(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        ++at;
        return kReplacement;
    }
    if (text.size() - at < static_cast<std::size_t>(length)) {
        ++at;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            // Skips only the lead byte, so the byte that broke the sequence is decoded by itself:
            // C3 41 gives a replacement, then 'A'.
            ++at;
            return kReplacement;
        }
        // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    // Smallest value that needs each length, indexed by length. C0 80 decodes to 0, below 0x80,
    // and so is refused.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++at;  // overlong, beyond Unicode, or a surrogate
        return kReplacement;
    }
    at += static_cast<std::size_t>(length);
    return value;
}

float TextLayout::Width() const {
    float widest = 0.0f;
    for (float width : _lineWidths) {
        widest = std::max(widest, width);
    }
    return widest;
}

}  // namespace Engine
