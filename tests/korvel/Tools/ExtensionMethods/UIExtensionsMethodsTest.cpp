/*
 * Checks the UI helpers that choose a hiding direction, compute off-screen offsets, change alpha,
 * write colour tags, shake a rectangle and add trigger callbacks. The fixture builds a UI root,
 * and Anchored hangs test rectangles with given anchors, size and offset under it. The offset
 * tests build on the direction tests, because Direction::None makes the helper work out the side
 * from the anchors. The shake test also depends on tween time, which it advances by stepping
 * frames.
 */
#include <gtest/gtest.h>

#include "engine/Tween/Tweens.h"
#include "engine/UI/EventTrigger.h"
#include "engine/UI/Image.h"
#include "engine/UI/RichTextParser.h"
#include "engine/UI/TextLabel.h"
#include "korvel/Tools/ExtensionMethods/UIExtensionsMethods.h"
#include "tests/korvel/UiFixture.h"

namespace UiTests {
namespace {

using Korvel::Tools::Direction;
namespace Ext = Korvel::Tools::ExtensionMethods;

class UIExtensionsMethodsTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        _root = MakeUiRoot();
    }
    // Makes a new rectangle on each call, so table cases do not affect one another. The anchors
    // are set before the anchored position, which is measured from them.
    Engine::RectTransform& Anchored(glm::vec2 min, glm::vec2 max, glm::vec2 at = {0, 0},
                                    glm::vec2 size = {200, 100}) {
        Engine::RectTransform& rect = RectOf(MakeRect("Rect", &_root->GetTransform()));
        rect.SetAnchorMin(min);
        rect.SetAnchorMax(max);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(at);
        return rect;
    }
    Engine::GameObject* _root = nullptr;
};

TEST_F(UIExtensionsMethodsTest, TheHideDirectionComesFromTheEdgeTheAnchorsPinTo) {
    struct Case {
        glm::vec2 Min, Max;
        Direction Expected;
    };
    // Several edges can match at once, and Down then wins: the bottom-left corner also touches the
    // left edge, and the stretched case touches all four. In the {0.3, 0.4} to {1, 0.6} case the
    // right edge is the one touched, through the maximum anchor alone.
    const Case cases[] = {
        {{0, 0}, {0, 0}, Direction::Down},              // bottom-left corner
        {{0, 0.5f}, {0, 0.5f}, Direction::Left},        // left edge
        {{0.5f, 0}, {0.5f, 0}, Direction::Down},        // bottom edge
        {{1, 0.5f}, {1, 0.5f}, Direction::Right},       // right edge
        {{0.5f, 1}, {0.5f, 1}, Direction::Up},          // top edge
        {{0.5f, 0.5f}, {0.5f, 0.5f}, Direction::None},  // the centre
        {{0, 0}, {1, 1}, Direction::Down},              // stretched over everything
        {{0.3f, 0.4f}, {1, 0.6f}, Direction::Right},
        {{1e-7f, 0.5f}, {1e-7f, 0.5f}, Direction::Left},  // within the tolerance of the edge
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ext::GetHideDirection(Anchored(c.Min, c.Max)), c.Expected)
            << c.Min.x << "," << c.Min.y << " - " << c.Max.x << "," << c.Max.y;
    }
}

TEST_F(UIExtensionsMethodsTest, TheOffScreenDeltaIsTheDistanceFromTheAnchorPlusTheSizeAlongTheSide) {
    // 200 wide, 100 high, 30 right of and 40 below its anchor.
    Engine::RectTransform& rect = Anchored({0.5f, 0}, {0.5f, 0}, {30, -40});
    // The offset counts without its sign: vertically 40 + 100 = 140 both up and down, horizontally
    // 30 + 200 = 230. The direction then gives the sign.
    EXPECT_EQ(Ext::GetOutOffScreenDelta(rect, Direction::Up), glm::vec2(0, 140));
    EXPECT_EQ(Ext::GetOutOffScreenDelta(rect, Direction::Down), glm::vec2(0, -140));
    EXPECT_EQ(Ext::GetOutOffScreenDelta(rect, Direction::Left), glm::vec2(-230, 0));
    EXPECT_EQ(Ext::GetOutOffScreenDelta(rect, Direction::Right), glm::vec2(230, 0));
    EXPECT_EQ(Ext::GetOutOffScreenDelta(rect, Direction::None), glm::vec2(0, -140))
        << "bottom-anchored goes down";

    // A non-zero z shows whether the position keeps it, since the delta has just two components.
    // The delta is added to the local position, not to the anchored one.
    rect.SetLocalPosition({rect.LocalPosition().x, rect.LocalPosition().y, 5.0f});
    const glm::vec3 out = Ext::GetOutOffScreenPos(rect, Direction::Left);
    EXPECT_FLOAT_EQ(out.x, rect.LocalPosition().x - 230);
    EXPECT_FLOAT_EQ(out.y, rect.LocalPosition().y);
    EXPECT_FLOAT_EQ(out.z, 5.0f) << "z is kept";
}

TEST_F(UIExtensionsMethodsTest, SetAlphaKeepsTheColour) {
    Engine::GameObject* object = MakeRect("Label", &_root->GetTransform());
    auto* image = object->AddComponent<Engine::Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    // Returning the same object allows calls to be chained.
    EXPECT_EQ(&Ext::SetAlpha(*image, 0.5f), image);
    EXPECT_EQ(image->Color(), Engine::Color(0.2f, 0.4f, 0.6f, 0.5f));

    auto* label = MakeRect("Text", &_root->GetTransform())->AddComponent<Engine::TextLabel>();
    label->SetColor({1, 0, 0, 1});
    Ext::SetAlpha(*label, 0.25f);
    EXPECT_EQ(label->Color(), Engine::Color(1, 0, 0, 0.25f));
}

TEST_F(UIExtensionsMethodsTest, ColourTagsAreSixHexDigitsAndColouredTextReadsBackAsOneRun) {
    // 0.5 * 255 = 127.5 rounds up to 128, hex 80. The alpha of 0.3 leaves no trace in the tag.
    EXPECT_EQ(Ext::ToColorTag({1.0f, 0.5f, 0.0f, 0.3f}), "<color=#FF8000>");
    EXPECT_EQ(Ext::ToColorTag({0, 0, 0, 1}), "<color=#000000>");
    EXPECT_EQ(Ext::ToColorTag({2.0f, -1.0f, 1.0f, 1}), "<color=#FF00FF>") << "out-of-range channels clamp";

    const std::string coloured = Ext::ToColoredStr(42, {0, 1, 0, 1});
    EXPECT_EQ(coloured, "<color=#00FF00>42</color>");
    // The plain "x " forms the first run, so the coloured text is the second one, with its tags
    // removed. As the tag carries no alpha, the colour reads back opaque.
    const auto runs = Engine::RichTextParser::Parse("x " + coloured);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].Text, "42");
    ASSERT_TRUE(runs[1].Color.has_value());
    EXPECT_EQ(*runs[1].Color, Engine::Color(0, 1, 0, 1));
}

TEST_F(UIExtensionsMethodsTest, AShakeFirstFinishesWhatTheRectangleWasDoingAndEndsWhereThatLeftIt) {
    Engine::RectTransform& rect = Anchored({0.5f, 0.5f}, {0.5f, 0.5f});
    int moved = 0;
    // Five seconds is longer than the test steps, so the callback can fire only if the shake
    // completes this move early.
    Engine::Tweens::AnchoredMoveTo(rect, {300, 0}, 5.0f).OnComplete([&] { ++moved; });
    // A fixed seed makes the shake repeatable, so the check that the rectangle has moved does not
    // hang on chance.
    Engine::Tweens::SetRandomSeed(7);

    const Engine::Tween shake = Ext::DOShakePosition(rect);
    EXPECT_EQ(moved, 1) << "the move was completed, not dropped";
    // Completing the move puts the rectangle at its target at once, and the shake takes that place
    // as its centre. Starting from (0, 0) instead would make it end in the wrong spot.
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(300, 0));
    Step(6);
    EXPECT_NE(rect.AnchoredPosition(), glm::vec2(300, 0)) << "shaking";
    StepFor(1.0f);
    EXPECT_FALSE(shake.IsActive());
    // The end is compared with a small tolerance, unlike the exact check before the shake began.
    EXPECT_NEAR(rect.AnchoredPosition().x, 300.0f, 1e-3f);
    EXPECT_NEAR(rect.AnchoredPosition().y, 0.0f, 1e-3f);
}

TEST_F(UIExtensionsMethodsTest, CallbacksOfOneKindShareTheTriggersEntry) {
    auto* trigger = MakeRect("Trigger", &_root->GetTransform())->AddComponent<Engine::EventTrigger>();
    int downs = 0;
    int ups = 0;
    Ext::AddCallback(*trigger, Engine::EventTriggerType::PointerDown, [&] { ++downs; });
    Ext::AddCallback(*trigger, Engine::EventTriggerType::PointerDown, [&] { downs += 10; });
    Ext::AddCallback(*trigger, Engine::EventTriggerType::PointerUp, [&] { ++ups; });
    // Three callbacks but two entries, as both PointerDown ones share an entry. Sharing must not
    // replace the first callback: one press gives 1 + 10 = 11.
    EXPECT_EQ(trigger->Triggers().size(), 2u);

    trigger->OnPointerDown({});
    EXPECT_EQ(downs, 11);
    EXPECT_EQ(ups, 0);
}

}  // namespace
}  // namespace UiTests
