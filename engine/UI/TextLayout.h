#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Core/Color.h"
#include "engine/UI/RichTextParser.h"

namespace Engine {

class FontMetrics;

// Breaks coloured runs of text into lines and measures them with a font's metrics. Lines end at
// '\n' and, when a wrap width is given, before a word that would cross it (the spaces at the break
// are dropped); a single word wider than the whole line is broken between characters. Text is UTF-8;
// malformed bytes are measured as the replacement character.
class TextLayout {
  public:
    static constexpr float kNoWrap = std::numeric_limits<float>::infinity();
    // The room MakeRoom makes: pieces, and bytes of text in each.
    static constexpr std::size_t kPieceRoom = 4;
    static constexpr std::size_t kTextRoom = 64;

    // A piece of one run on one line.
    struct Piece {
        std::string Text;
        std::optional<Engine::Color> Color;  // from the run
        int Line = 0;
        float X = 0.0f;  // from the start of the line
        float Width = 0.0f;
    };

    // One codepoint of the text being laid out.
    struct Glyph {
        char32_t Codepoint = 0;
        std::size_t Run = 0;
        std::size_t Begin = 0;  // byte range in the run's text
        std::size_t End = 0;
        float Advance = 0.0f;
    };

    TextLayout() = default;
    TextLayout(const std::vector<RichTextParser::Run>& runs, const FontMetrics& metrics, float fontSize,
               float wrapWidth = kNoWrap);
    // Lays out another text in place of this one, reusing the memory of the last layout.
    void Build(const std::vector<RichTextParser::Run>& runs, const FontMetrics& metrics, float fontSize,
               float wrapWidth = kNoWrap);

    // Makes room for texts of up to kPieceRoom pieces of kTextRoom bytes, so that a label laid out
    // once at load shows a new text of that size in play without allocating.
    void MakeRoom();

    std::span<const Piece> Pieces() const { return {_pieces.data(), _pieceCount}; }
    int LineCount() const { return static_cast<int>(_lineWidths.size()); }
    float LineWidth(int line) const { return _lineWidths[static_cast<std::size_t>(line)]; }
    float LineHeight() const { return _lineHeight; }
    // Decodes the UTF-8 sequence at `at` and moves `at` past it; a malformed sequence is one
    // replacement character per byte, as layout measures it.
    static char32_t DecodeUtf8(std::string_view text, std::size_t& at);

    // The widest line, and the height of all lines; both 0 for an empty text.
    float Width() const;
    float Height() const { return _lineHeight * static_cast<float>(_lineWidths.size()); }

  private:
    std::vector<Glyph> _glyphs;
    std::vector<std::pair<std::size_t, std::size_t>> _lines;  // glyph ranges
    // Never shrunk: the pieces past the count keep their texts' memory for the next layout.
    std::vector<Piece> _pieces;
    std::size_t _pieceCount = 0;
    std::vector<float> _lineWidths;
    float _lineHeight = 0.0f;
};

}  // namespace Engine
