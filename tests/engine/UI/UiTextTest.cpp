/*
 * Checks how text with colour tags travels from string to screen. The parser tests split a string
 * into runs and compare text and colour run by run, including markup that has to stay visible. The
 * label tests then measure, wrap, align and colour such runs, using a fake font whose round glyph
 * sizes let each expected number be worked out by hand. Setters and getters alternate on a living
 * label with no rebuild call in between, so the getters have to answer for the latest text, size,
 * font and alignment.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/RichTextParser.h"
#include "engine/UI/TextLabel.h"
#include "engine/UI/TextLayout.h"
#include "tests/engine/UiTestSupport.h"

namespace Engine::Testing {
namespace {

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

// An empty colour means the run lies outside any tag pair. It isn't the same as white: a label
// later fills in its own colour for such runs.
struct ExpectedRun {
    std::string Text;
    std::optional<Engine::Color> Color;
};

// The size check is fatal and comes before the loop, so a wrong number of runs ends the helper
// instead of indexing past the end of expected. The traced text tells which of a test's many
// strings failed.
void ExpectRuns(std::string_view text, const std::vector<ExpectedRun>& expected) {
    SCOPED_TRACE(std::string(text));
    const std::vector<RichTextParser::Run> runs = RichTextParser::Parse(text);
    ASSERT_EQ(runs.size(), expected.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].Text, expected[i].Text) << "run " << i;
        EXPECT_EQ(runs[i].Color, expected[i].Color) << "run " << i;
    }
}

TEST(UiRichText, ColourTagsBecomeRuns) {
    ExpectRuns("LEVEL <color=#FF0000>7</color>", {{"LEVEL ", std::nullopt}, {"7", kRed}});
    ExpectRuns("<COLOR=#00ff00>go</Color>!", {{"go", kGreen}, {"!", std::nullopt}});
    // The fourth pair of hex digits is the alpha: 80 is 128, so 128/255. With six digits the alpha
    // is 1, as kRed shows.
    ExpectRuns("<color=#FF000080>half</color>", {{"half", Color(1, 0, 0, 128.0f / 255.0f)}});
    // A closing tag returns to the enclosing colour, not to none: "d" is red again after the green
    // pair ends, and only "e" is uncoloured.
    ExpectRuns("a<color=#FF0000>b<color=#00FF00>c</color>d</color>e",
               {{"a", std::nullopt}, {"b", kRed}, {"c", kGreen}, {"d", kRed}, {"e", std::nullopt}});
    // A pair with nothing inside yields no run at all, so callers don't meet runs with empty text.
    ExpectRuns("<color=#FF0000></color>", {});
    ExpectRuns("", {});
    // Angle brackets that form no tag neither vanish nor split the text into more runs.
    ExpectRuns("2 < 3 > 1", {{"2 < 3 > 1", std::nullopt}});
}

TEST(UiRichText, MarkupThatIsBrokenOrUnpairedStaysInTheText) {
    const char* shownAsWritten[] = {
        "<color=#FF0000>never closed",
        "closed </color> with nothing open",
        "<color=#FF00>short colour</color>",
        "<color=#GG0000>not hex</color>",
        "<color=red>named colour</color>",
        "<color=#FF0000 cut off",
        "<b>unknown tag</b>",
        "<",
        "<color=#",
        "</colo",
    };
    // Each string has to come back whole as one uncoloured run. That includes the closing tag
    // after a rejected opening one: it has nothing to pair with, so it is shown too.
    for (const char* text : shownAsWritten) {
        ExpectRuns(text, {{text, std::nullopt}});
    }
    // Around a good pair, the unpaired tags stay as text and the pair still colours.
    ExpectRuns("<color=#FF0000>a<color=#00FF00>b</color>",
               {{"<color=#FF0000>a", std::nullopt}, {"b", kGreen}});
    // The first closing tag uses up the only open one. The second then joins the text before it,
    // giving the single run "b</color>" and not two runs.
    ExpectRuns("<color=#FF0000>a</color>b</color>", {{"a", kRed}, {"b</color>", std::nullopt}});
    // Stripping follows the same pairing as parsing: only tags that form a pair are removed.
    EXPECT_EQ(RichTextParser::StripMarkup("x<color=#FF0000>y</color>z</color>"), "xyz</color>");
}

// A label re-parses into the runs of its last text; nothing of the old text may show through.
TEST(UiRichText, ParsingIntoUsedRunsGivesWhatAFreshParseGives) {
    const char* texts[] = {
        "a<color=#FF0000>b<color=#00FF00>c</color>d</color>e",
        "<color=#FFBD1B>12</color>/24",
        "plain text that is longer than any run before it",
        "<color=#00FF00>x</color>",
        "",
        "<color=#FF0000>never closed",
        "<color=#FFBD1B>3</color>/8",
    };
    // The vector outlives the loop, so each parse starts on the previous result. The run counts go
    // 5, 2, 1, 1, 0, 1, 2, which covers shrinking, emptying and growing again.
    std::vector<RichTextParser::Run> runs;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        RichTextParser::Parse(text, runs);
        const std::vector<RichTextParser::Run> fresh = RichTextParser::Parse(text);
        ASSERT_EQ(runs.size(), fresh.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].Text, fresh[i].Text) << "run " << i;
            EXPECT_EQ(runs[i].Color, fresh[i].Color) << "run " << i;
        }
    }
}

class UiLabel : public UiTest {
  protected:
    // The default width of 1000 holds 100 glyphs at size 20, so the short texts of these tests
    // wrap only where a test passes a narrower size.
    TextLabel* MakeLabel(const std::string& text, glm::vec2 size = {1000, 100}, float fontSize = 20) {
        GameObject* object = MakeRect("Label", nullptr, {0, 0}, size);
        auto* label = object->AddComponent<TextLabel>();
        label->SetFontSize(fontSize);
        label->SetText(text);
        return label;
    }
};

// With the fake font every glyph is 0.5 em wide and a line is 1.2 em tall: at size 20, 10 × 24.
TEST_F(UiLabel, PreferredSizeCountsGlyphsAndLinesOfTheShownText) {
    struct Case {
        const char* Text;
        float Width, Height;
    };
    // The width is that of the widest line: "lines here" has 10 glyphs, so 100. A final newline
    // opens a second, empty line (48 tall), while an empty text has no line and so no height.
    const Case cases[] = {
        {"Hello", 50, 24},
        {"LEVEL <color=#FF0000>12</color>", 80, 24},  // the tags take no room
        {"two\nlines here", 100, 48},
        {"", 0, 0},
        {"trailing\n", 80, 48},
        {"h\xC3\xA9llo", 50, 24},  // one glyph for the two bytes of é
        {"bad\xFF", 40, 24},       // a stray byte is one replacement glyph
    };
    // One label serves all cases, so a size remembered from the previous text would show up as a
    // failure.
    TextLabel* label = MakeLabel("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        label->SetText(c.Text);
        EXPECT_FLOAT_EQ(label->PreferredWidth(), c.Width);
        EXPECT_FLOAT_EQ(label->PreferredHeight(), c.Height);
    }
}

TEST_F(UiLabel, WrapsAtWordsWithinTheGivenWidth) {
    TextLabel* label = MakeLabel("one two three four");  // 18 glyphs, 180 wide on one line
    // Without a width argument the text isn't wrapped at all, whatever the rectangle.
    EXPECT_EQ(label->GetPreferredValues(), glm::vec2(180, 24));
    // Within 100: "one two" (70) | "three four" (100).
    EXPECT_EQ(label->GetPreferredValues(100), glm::vec2(100, 48));
    // Within 60: "one" | "two" | "three" | "four".
    EXPECT_EQ(label->GetPreferredValues(60), glm::vec2(50, 96));
    // A word longer than the line is broken between its letters.
    EXPECT_EQ(label->GetPreferredValues("abcdefghij", 40), glm::vec2(40, 72));
    label->SetWordWrapping(false);
    EXPECT_EQ(label->GetPreferredValues(60), glm::vec2(180, 24));
}

TEST_F(UiLabel, PreferredHeightWrapsAtTheRectangleWidth) {
    TextLabel* label = MakeLabel("one two three four", {100, 30});
    // The preferred width ignores the rectangle, but the height wraps at its 100 units: two lines,
    // 48. That exceeds the rectangle's 30, so the height isn't clamped either.
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 180);
    EXPECT_FLOAT_EQ(label->PreferredHeight(), 48);
    EXPECT_EQ(label->LineCount(), 2);
}

TEST_F(UiLabel, RunsAreLaidOutInTheRectangleByTheAlignment) {
    // Rectangle (-100, -50) to (100, 50); one line "ab" is 20 wide and 24 tall.
    TextLabel* label = MakeLabel("a<color=#FF0000>b</color>", {200, 100});
    struct Case {
        TextLabel::Alignment Align;
        float Left, Bottom;
    };
    // Y grows upwards and boxes are given by their lower left corner. Top puts the bottom edge at
    // 50 - 24 = 26, the vertical centre at -12, and right alignment the left edge at 100 - 20 =
    // 80.
    const Case cases[] = {
        {TextLabel::Alignment::TopLeft, -100, 26},    {TextLabel::Alignment::Center, -10, -12},
        {TextLabel::Alignment::BottomRight, 80, -50}, {TextLabel::Alignment::Top, -10, 26},
        {TextLabel::Alignment::Left, -100, -12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Align));
        label->SetAlignment(c.Align);
        const auto& runs = label->Runs();
        ASSERT_EQ(runs.size(), 2u);
        ExpectNear(runs[0].Box, {c.Left, c.Bottom, 10, 24});
        ExpectNear(runs[1].Box, {c.Left + 10, c.Bottom, 10, 24});
        EXPECT_EQ(runs[1].Text, "b");
    }
}

TEST_F(UiLabel, TheLayoutFollowsChangesOfTheRectangleAndTheFont) {
    TextLabel* label = MakeLabel("one two", {1000, 100});
    EXPECT_EQ(label->LineCount(), 1);
    // "one two" needs 70, so at 40 it breaks into two lines. The label itself isn't told; it has
    // to notice that its rectangle changed.
    RectOf(&label->GetGameObject()).SetSizeDelta({40, 100});
    EXPECT_EQ(label->LineCount(), 2) << "a narrower rectangle wraps the text";
    // Two lines make a block of 48 centred on zero, from 24 down to -24; the last line's bottom is
    // the block's.
    EXPECT_FLOAT_EQ(label->Runs().back().Box.Y, -24.0f) << "the second line, centred";

    FakeFontMetrics tall(0.5f, 2.0f);
    FontMetrics::SetActive(&tall);
    // Lines are now 2 em, 40 tall, so the block runs from 40 to -40. Again no label setter is
    // called between the font change and this read.
    EXPECT_FLOAT_EQ(label->Runs().back().Box.Height, 40.0f);
    EXPECT_FLOAT_EQ(label->Runs().back().Box.Y, -40.0f);
}

TEST_F(UiLabel, ALabelShowingTextAfterTextLaysEachOutAsAFreshLabelWould) {
    // More pieces than a label makes room for, then fewer, none, a text longer than its room, and
    // one piece: the runs kept from the longer texts must not show through.
    const std::string texts[] = {
        "a<color=#FF0000>b</color>c<color=#00FF00>d</color>e<color=#0000FF>f</color>g",
        "7",
        "<color=#FFBD1B>12</color>/30",
        "",
        "a text that is longer than the room a label makes for each of its pieces at its first layout",
        "one two three four five six seven eight nine ten",
        "<color=#FFBD1B>3</color>",
    };
    // At 200 wide a line holds 20 glyphs, so the two long texts also wrap and leave runs on
    // several lines behind.
    TextLabel* reused = MakeLabel("", {200, 100});
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        reused->SetText(text);
        // A new label per text serves as the reference, so the expected boxes needn't be written
        // out.
        TextLabel* fresh = MakeLabel(text, {200, 100});
        const auto runs = reused->Runs();
        const auto expected = fresh->Runs();
        ASSERT_EQ(runs.size(), expected.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].Text, expected[i].Text);
            EXPECT_EQ(runs[i].TagColor, expected[i].TagColor);
            EXPECT_EQ(runs[i].Line, expected[i].Line);
            ExpectNear(runs[i].Box, expected[i].Box);
        }
        EXPECT_EQ(reused->LineCount(), fresh->LineCount());
    }
}

TEST_F(UiLabel, DrawColoursCombineTheTagTheLabelAndTheCanvasGroups) {
    TextLabel* label = MakeLabel("a<color=#00FF00>b</color>");
    label->SetColor({1, 1, 1, 0.5f});
    auto* group = label->GetGameObject().AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    const auto& runs = label->Runs();
    ASSERT_EQ(runs.size(), 2u);
    // Alphas multiply: 0.5 from the label times 0.5 from the group. The tag in the next check
    // replaces red, green and blue, and its own alpha of 1 leaves the product at 0.25.
    EXPECT_EQ(label->DrawColorOf(runs[0]), Color(1, 1, 1, 0.25f));
    EXPECT_EQ(label->DrawColorOf(runs[1]), Color(0, 1, 0, 0.25f)) << "the tag's colour, the label's alpha";
}

TEST_F(UiLabel, WithoutRichTextTheMarkupIsShown) {
    TextLabel* label = MakeLabel("<color=#FF0000>7</color>");
    // The switch comes after the text was set, so the same text has to be split anew: first one
    // red "7", now one run with the tags in it.
    label->SetRichText(false);
    ASSERT_EQ(label->Runs().size(), 1u);
    EXPECT_EQ(label->Runs()[0].Text, "<color=#FF0000>7</color>");
    EXPECT_FALSE(label->Runs()[0].TagColor.has_value());
}

TEST_F(UiLabel, AFontSizeThatIsNoSizeIsRefused) {
    TextLabel* label = MakeLabel("x");
    // Capturing starts after the label is made, so only the two refused sizes are counted. Each
    // logs one error and leaves the size at 20.
    LogCapture log;
    label->SetFontSize(0);
    label->SetFontSize(-3);
    EXPECT_EQ(log.Count(LogLevel::Error, "Font size"), 2);
    EXPECT_FLOAT_EQ(label->FontSize(), 20.0f);
}

}  // namespace
}  // namespace Engine::Testing
