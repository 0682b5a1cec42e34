/*
 * Turns marked-up text into coloured runs in two passes. FindTags lists the well-formed colour
 * tags and pairs them with a stack; Parse then cuts the text at the paired tags and gives each
 * piece the colour on top of a second stack. Two passes are needed because an opening tag can be
 * judged only once its closing tag has been found.
 */
#include "engine/UI/RichTextParser.h"

#include <cctype>
#include <cstddef>

namespace Engine {
namespace {

struct Tag {
    std::size_t Begin = 0;
    std::size_t Length = 0;
    bool Opens = false;
    // Meaningful for opening tags; a closing tag leaves it at its default.
    Color Value;
    bool Paired = false;
};

// The prefix must be in lower case, as only the text is folded. `at` must not exceed the text's
// size, or the unsigned subtraction wraps round.
bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
    if (text.size() - at < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Gives 0 to 15, or -1 for a character that is no hex digit: 'B' folds to 'b' and gives 11.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const int lower = std::tolower(static_cast<unsigned char>(c));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// `<color=#RRGGBB>` or `<color=#RRGGBBAA>` at `at`.
std::optional<Tag> ReadOpening(std::string_view text, std::size_t at) {
    constexpr std::string_view kPrefix = "<color=#";
    if (!StartsWithNoCase(text, at, kPrefix)) {
        return std::nullopt;
    }
    const std::size_t digitsBegin = at + kPrefix.size();
    std::size_t end = digitsBegin;
    // Takes every hex digit in a row, so that seven or nine digits fail the count below instead of
    // being cut to fit.
    while (end < text.size() && HexValue(text[end]) >= 0) {
        ++end;
    }
    const std::size_t digits = end - digitsBegin;
    if ((digits != 6 && digits != 8) || end >= text.size() || text[end] != '>') {
        return std::nullopt;
    }
    // Alpha keeps its 1 when there are six digits, as the loop then fills three channels.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t channel = 0; channel < digits / 2; ++channel) {
        const int high = HexValue(text[digitsBegin + channel * 2]);
        const int low = HexValue(text[digitsBegin + channel * 2 + 1]);
        // For the digits 80: 8 × 16 + 0 = 128, and 128 / 255 is about 0.5.
        channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    Tag tag;
    tag.Begin = at;
    tag.Length = end + 1 - at;
    tag.Opens = true;
    tag.Value = Color(channels[0], channels[1], channels[2], channels[3]);
    return tag;
}

std::optional<Tag> ReadClosing(std::string_view text, std::size_t at) {
    constexpr std::string_view kClosing = "</color>";
    if (!StartsWithNoCase(text, at, kClosing)) {
        return std::nullopt;
    }
    Tag tag;
    tag.Begin = at;
    tag.Length = kClosing.size();
    return tag;
}

// Every colour tag of the text, in order, into `tags`, marked Paired when it is part of a matched
// pair; `open` is working room.
void FindTags(std::string_view text, std::vector<Tag>& tags, std::vector<std::size_t>& open) {
    tags.clear();
    open.clear();
    std::size_t at = text.find('<');
    while (at != std::string_view::npos) {
        std::optional<Tag> tag = ReadOpening(text, at);
        if (!tag) {
            tag = ReadClosing(text, at);
        }
        if (!tag) {
            // Moves on by one character, so a real tag straight after a stray '<' is still found.
            at = text.find('<', at + 1);
            continue;
        }
        tags.push_back(*tag);
        if (tag->Opens) {
            open.push_back(tags.size() - 1);
        } else if (!open.empty()) {
            // A closing tag takes the latest open one. In
            // `<color=#FF0000>a<color=#00FF00>b</color>` the green tag is paired and the red one
            // stays as text, giving the runs `<color=#FF0000>a` without colour and `b` in green.
            tags[open.back()].Paired = true;
            tags.back().Paired = true;
            open.pop_back();
        }
        at = text.find('<', at + tag->Length);
    }
}

}  // namespace

std::vector<RichTextParser::Run> RichTextParser::Parse(std::string_view text) {
    std::vector<Run> runs;
    Parse(text, runs);
    return runs;
}

// The text must not be a view into the strings of `runs`, which are overwritten while it is read.
void RichTextParser::Parse(std::string_view text, std::vector<Run>& runs) {
    // Working lists kept between parses, so that they stop allocating once warm (parsing never
    // re-enters itself).
    thread_local std::vector<Tag> tags;
    thread_local std::vector<std::size_t> open;
    thread_local std::vector<Color> colors;
    FindTags(text, tags, open);
    colors.clear();
    std::size_t used = 0;
    // Overwrites runs from the front before adding new ones, which keeps their strings' storage.
    // Empty pieces make no run, so empty text gives none.
    auto emit = [&](std::string_view piece) {
        if (piece.empty()) {
            return;
        }
        if (used == runs.size()) {
            runs.emplace_back();
        }
        Run& run = runs[used++];
        run.Text.assign(piece);
        run.Color = colors.empty() ? std::nullopt : std::optional<Color>(colors.back());
    };
    std::size_t at = 0;
    for (const Tag& tag : tags) {
        if (!tag.Paired) {
            // `at` stays put, so the unpaired tag becomes part of the next piece.
            continue;  // stays in the text
        }
        emit(text.substr(at, tag.Begin - at));
        if (tag.Opens) {
            colors.push_back(tag.Value);
        } else {
            // Cannot run on an empty stack: a paired closing tag comes after its opening tag,
            // which pushed a colour.
            colors.pop_back();
        }
        at = tag.Begin + tag.Length;
    }
    emit(text.substr(at));
    // Drops what is left of an earlier, longer result.
    runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(used), runs.end());
}

std::string RichTextParser::StripMarkup(std::string_view text) {
    std::string plain;
    for (const Run& run : Parse(text)) {
        plain += run.Text;
    }
    return plain;
}

}  // namespace Engine
