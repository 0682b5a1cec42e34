/*
 * Parses a label's text into coloured runs as soon as the text changes, but positions them only
 * when someone asks for the result. Text and rich-text changes go through TextChanged, which
 * re-parses and raises a version number; Runs compares that version and the other layout inputs
 * with those of the last layout, and calls LayOut when they differ. The preferred-size methods
 * measure the same parsed runs in a temporary layout, so they leave the cached one alone. Colours
 * are worked out separately in DrawColorOf, so a new tint or fade needs no new layout.
 */
#include "engine/UI/TextLabel.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/FontMetrics.h"
#include "engine/UI/RectTransform.h"

namespace Engine {

void TextLabel::Fields(FieldVisitor& visitor) {
    Graphic::Fields(visitor);
    // The visitor writes straight into the members, so the old size is kept here and put back
    // before SetFontSize judges the value read; a rejected size then leaves the label with its
    // previous one.
    const float fontSize = _fontSize;
    visitor("_text", _text);
    visitor("_fontSize", _fontSize);
    visitor("_alignment", _alignment);
    visitor("_wordWrapping", _wordWrapping);
    visitor("_richText", _richText);
    if (visitor.IsReading()) {
        const float read = _fontSize;
        _fontSize = fontSize;
        SetFontSize(read);
        SetAlignment(_alignment);
        // _text and _richText were also written past their setters, so the parsed runs are stale
        // until this call.
        TextChanged();
        // A label authored empty is filled by the game, often as its window first shows: room for
        // its text's run is made now.
        if (_parsed.capacity() == 0) {
            _parsed.reserve(1);
        }
    }
}

void TextLabel::SetText(std::string_view text) {
    if (text != _text) {
        // Assigned into the label's own string, which keeps its room for the next change.
        _text.assign(text);
        TextChanged();
    }
}

void TextLabel::SetFontSize(float size) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes;
    // isfinite then refuses infinity.
    if (!(size > 0.0f) || !std::isfinite(size)) {
        Log::Write(LogLevel::Error,
                   fmt::format("Font size {} is not a size; the label keeps {}", size, _fontSize),
                   &GetGameObject());
        return;
    }
    _fontSize = size;
}

void TextLabel::SetAlignment(Alignment alignment) {
    const auto value = static_cast<int32_t>(alignment);
    // LayOut splits the value into a row and a column by division, so a number outside the enum,
    // which field data can supply, must not get through.
    if (value < static_cast<int32_t>(Alignment::TopLeft) ||
        value > static_cast<int32_t>(Alignment::BottomRight)) {
        Log::Write(LogLevel::Error, fmt::format("Text alignment {} is unknown; the text is centred", value),
                   &GetGameObject());
        alignment = Alignment::Center;
    }
    _alignment = alignment;
}

void TextLabel::SetWordWrapping(bool wrapping) {
    // Wrapping doesn't affect parsing, so no TextChanged is needed: the flag is part of the layout
    // key.
    _wordWrapping = wrapping;
}

void TextLabel::SetRichText(bool richText) {
    if (richText != _richText) {
        _richText = richText;
        TextChanged();
    }
}

void TextLabel::TextChanged() {
    ParseText(_text, _parsed);
    ++_textVersion;
}

void TextLabel::ParseText(std::string_view text, std::vector<RichTextParser::Run>& runs) const {
    if (_richText) {
        RichTextParser::Parse(text, runs);
        return;
    }
    // Plain text is one run, and empty text is none. The run may be left from an earlier rich
    // parse, so its colour is cleared as well.
    runs.resize(text.empty() ? 0 : 1);
    if (!runs.empty()) {
        runs.front().Text.assign(text);
        runs.front().Color.reset();
    }
}

TextLayout TextLabel::Measure(const std::vector<RichTextParser::Run>& runs, float maxWidth) const {
    if (!_wordWrapping) {
        maxWidth = TextLayout::kNoWrap;
    }
    return TextLayout(runs, FontMetrics::Active(), _fontSize, maxWidth);
}

float TextLabel::PreferredWidth() const {
    return Measure(_parsed, TextLayout::kNoWrap).Width();
}

float TextLabel::PreferredHeight() const {
    const RectTransform* rect = GetRectTransform();
    // The height depends on the rectangle's current width when wrapping is on, so set the width
    // before asking.
    return Measure(_parsed, rect != nullptr ? rect->Rect().Width : TextLayout::kNoWrap).Height();
}

glm::vec2 TextLabel::GetPreferredValues(float maxWidth) const {
    const TextLayout layout = Measure(_parsed, maxWidth);
    return {layout.Width(), layout.Height()};
}

glm::vec2 TextLabel::GetPreferredValues(std::string_view text, float maxWidth) const {
    std::vector<RichTextParser::Run> runs;
    ParseText(text, runs);
    const TextLayout layout = Measure(runs, maxWidth);
    return {layout.Width(), layout.Height()};
}

// Everything LayOut's result depends on must be in this key; an input left out would leave old
// runs on show after it changed.
TextLabel::LayoutKey TextLabel::CurrentKey() const {
    const RectTransform* rect = GetRectTransform();
    LayoutKey key;
    key.TextVersion = _textVersion;
    key.MetricsGeneration = FontMetrics::Generation();
    key.Rect = rect != nullptr ? rect->Rect() : Engine::Rect{};
    key.FontSize = _fontSize;
    key.Align = _alignment;
    key.Wrapping = _wordWrapping;
    return key;
}

std::span<const TextLabel::Run> TextLabel::Runs() const {
    const LayoutKey key = CurrentKey();
    if (_laidOutFor != key) {
        LayOut(key);
    }
    // _runs can hold more entries than the current text uses, so only the first _runCount are
    // handed out. The span views the label's own storage, which the next layout overwrites.
    return {_runs.data(), _runCount};
}

int TextLabel::LineCount() const {
    Runs();
    return _lineCount;
}

void TextLabel::Rebuild() {
    // Lays out even when the key is unchanged.
    LayOut(CurrentKey());
}

void TextLabel::LayOut(const LayoutKey& key) const {
    const Engine::Rect& rect = key.Rect;
    if (_runs.empty()) {
        _layout.MakeRoom();
    }
    _layout.Build(_parsed, FontMetrics::Active(), _fontSize,
                  _wordWrapping ? rect.Width : TextLayout::kNoWrap);
    const TextLayout& layout = _layout;
    const auto column = static_cast<int32_t>(key.Align) % 3;  // 0 left, 1 centre, 2 right
    const auto row = static_cast<int32_t>(key.Align) / 3;     // 0 top, 1 middle, 2 bottom
    // The y of the first line's top edge. For a rectangle with Y -50 and height 100 and a text 24
    // tall, it is 50 for top, 12 for middle and -26 for bottom.
    const float top = row == 0   ? rect.Y + rect.Height
                      : row == 1 ? rect.Y + (rect.Height + layout.Height()) * 0.5f
                                 : rect.Y + layout.Height();
    // Runs and their texts are reused, as the layout's pieces are: a count changing allocates nothing.
    const std::size_t made = _runs.size();
    if (made < std::max(layout.Pieces().size(), TextLayout::kPieceRoom)) {
        _runs.resize(std::max(layout.Pieces().size(), TextLayout::kPieceRoom));
        for (std::size_t i = made; i < _runs.size(); ++i) {
            _runs[i].Text.reserve(TextLayout::kTextRoom);
        }
    }
    _runCount = layout.Pieces().size();
    for (std::size_t i = 0; i < layout.Pieces().size(); ++i) {
        const TextLayout::Piece& piece = layout.Pieces()[i];
        // Each line is aligned by its full width, so pieces of different colours on one line share
        // the same left edge and keep their order through piece.X.
        const float lineWidth = layout.LineWidth(piece.Line);
        const float left = column == 0   ? rect.X
                           : column == 1 ? rect.X + (rect.Width - lineWidth) * 0.5f
                                         : rect.X + rect.Width - lineWidth;
        Run& run = _runs[i];
        run.Text.assign(piece.Text);
        run.TagColor = piece.Color;
        run.Line = piece.Line;
        run.Box = {left + piece.X, top - layout.LineHeight() * static_cast<float>(piece.Line + 1),
                   piece.Width, layout.LineHeight()};
    }
    _lineCount = layout.LineCount();
    _laidOutFor = key;
}

Engine::Color TextLabel::DrawColorOf(const Run& run) const {
    const Engine::Color own = Color();
    // A tag replaces the label's red, green and blue but its alpha is multiplied by the label's,
    // so fading the label fades tagged words too: tag alpha 0.5 under label alpha 0.5 gives 0.25
    // before tint and groups.
    const Engine::Color base = run.TagColor ? Engine::Color(run.TagColor->r, run.TagColor->g, run.TagColor->b,
                                                            run.TagColor->a * own.a)
                                            : own;
    const Engine::Color tint = Tint();
    return {base.r * tint.r, base.g * tint.g, base.b * tint.b,
            base.a * tint.a * CanvasGroup::AlphaAt(GetGameObject())};
}

}  // namespace Engine
