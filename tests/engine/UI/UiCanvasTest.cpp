/*
 * Checks how a canvas fits itself to the screen, converts points, keeps a world-space placement,
 * refuses bad settings and is sorted among other canvases. Most tests set a screen size, let the
 * canvas refit through Refresh or a frame, and compare the result with numbers derived from the
 * 1242 × 2688 reference. An overlay canvas is scaled so that its world space is screen pixels,
 * while sizes and anchored positions stay in canvas units; many of the expected values follow from
 * that split.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Core/Log.h"
#include "engine/Scene/Frame.h"
#include "tests/engine/UiTestSupport.h"

namespace Engine::Testing {
namespace {

using Mode = Canvas::ScreenMatchMode;

class UiCanvas : public UiTest {};

// A screen, the way of matching it and the scale that should come out. Match is the weight between
// width (0) and height (1); in Expand mode it has no effect.
struct ScaleCase {
    int Width, Height;
    Mode MatchMode;
    float Match;
    float ExpectedScale;
};

TEST_F(UiCanvas, ScalesFromTheReferenceResolutionToFitTheScreen) {
    // Expand takes the smaller of width / 1242 and height / 2688: for 1080 × 1920 these are 0.870
    // and 0.714, so the height decides. Matching blends the two ratios by their logarithms, not by
    // their sum: double the width and half the height cancel out to 1 at 0.5, where a plain
    // average would give 1.25.
    const ScaleCase cases[] = {
        {1242, 2688, Mode::Expand, 0.5f, 1.0f},
        {621, 1344, Mode::Expand, 0.5f, 0.5f},
        {1080, 1920, Mode::Expand, 0.5f, 1920.0f / 2688.0f},  // the height is the tighter side
        {1440, 3200, Mode::Expand, 0.5f, 1440.0f / 1242.0f},  // the width is
        {1920, 1080, Mode::Expand, 0.5f, 1080.0f / 2688.0f},  // a landscape desktop window
        {1080, 1920, Mode::MatchWidthOrHeight, 0.0f, 1080.0f / 1242.0f},
        {1080, 1920, Mode::MatchWidthOrHeight, 1.0f, 1920.0f / 2688.0f},
        {1080, 1920, Mode::MatchWidthOrHeight, 0.5f, 0.788111f},  // the geometric mean of both
        {1242, 1344, Mode::MatchWidthOrHeight, 0.5f, 0.707107f},  // half the height: 2^-0.5
        {2484, 1344, Mode::MatchWidthOrHeight, 0.5f, 1.0f},       // double one way, half the other
    };
    Canvas* canvas = MakeCanvas("UI");
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height << " mode "
                                        << static_cast<int>(c.MatchMode) << " match " << c.Match);
        Screen::SetSize(c.Width, c.Height);
        canvas->SetScreenMatchMode(c.MatchMode);
        canvas->SetMatchWidthOrHeight(c.Match);
        // One canvas serves all the cases, so the mode and the weight are set along with the
        // screen before the scale is worked out again.
        canvas->Refresh();
        EXPECT_NEAR(canvas->ScaleFactor(), c.ExpectedScale, 1e-5f);
        // In canvas units the size is the screen divided by the scale: 1080 × 1920 at 0.714 is
        // 1512 × 2688, wider than the reference.
        ExpectNear(canvas->Size(), glm::vec2(c.Width, c.Height) / c.ExpectedScale, 1e-2f);
        // The canvas covers the screen exactly: its world space is screen pixels.
        const auto corners = canvas->GetRectTransform()->WorldCorners();
        ExpectNear(glm::vec2(corners[0]), {0, 0}, 1e-2f);
        ExpectNear(glm::vec2(corners[2]), glm::vec2(c.Width, c.Height), 1e-2f);
    }
}

TEST_F(UiCanvas, ExpandKeepsTheWholeReferenceAreaOnEveryScreen) {
    Canvas* canvas = MakeCanvas("UI");
    for (glm::ivec2 screen :
         {glm::ivec2(720, 1280), glm::ivec2(1080, 2400), glm::ivec2(2048, 1536), glm::ivec2(1920, 1080)}) {
        Screen::SetSize(screen.x, screen.y);
        canvas->Refresh();
        const glm::vec2 size = canvas->Size();
        // The small allowance covers rounding in the division. For 720 × 1280 the canvas is 1512 ×
        // 2688, with spare width; for 1080 × 2400 it is 1242 × 2760, with spare height.
        EXPECT_GE(size.x + 1e-2f, 1242.0f);
        EXPECT_GE(size.y + 1e-2f, 2688.0f);
        EXPECT_TRUE(std::abs(size.x - 1242.0f) < 1e-2f || std::abs(size.y - 2688.0f) < 1e-2f)
            << "one side fits exactly";
    }
}

TEST_F(UiCanvas, AfterTheScreenChangesTheNextFrameRefitsTheCanvasAndItsChildrenFollow) {
    Canvas* canvas = MakeCanvas("UI");
    RectTransform& badge = RectOf(MakeRect("Badge", canvas->GetRectTransform(), {0, 0}, {100, 100}));
    // Anchors and pivot are all at the top right, so the offset is measured from that corner of
    // the screen to the same corner of the badge: (1242 - 20, 2688 - 20) is (1222, 2668).
    badge.SetAnchorMin({1, 1});
    badge.SetAnchorMax({1, 1});
    badge.SetPivot({1, 1});
    badge.SetAnchoredPosition({-20, -20});
    ExpectNear(glm::vec2(badge.WorldCorners()[2]), {1222, 2668});

    Screen::SetSize(621, 1344);
    // No Refresh is called here: the frame itself has to notice the new screen size. The badge's
    // 100 units shrink to 50 pixels, which puts its lower left corner at (611 - 50, 1334 - 50).
    Frame::Run(0.016f);
    ExpectNear(badge.AnchoredPosition(), {-20, -20});
    ExpectNear(glm::vec2(badge.WorldCorners()[2]), {611, 1334});  // 20 canvas units are 10 pixels now
    ExpectNear(glm::vec2(badge.WorldCorners()[0]), {561, 1284});
}

TEST_F(UiCanvas, ConvertsBetweenScreenPixelsAndCanvasPoints) {
    // The screen is set before the canvas is made, so its scale is already right without a
    // refresh. Canvas points are measured from the centre and screen pixels from the lower left:
    // (0, 0) on the screen is (-756, -1344) on the canvas.
    Screen::SetSize(1080, 1920);
    Canvas* canvas = MakeCanvas("UI");
    const float scale = canvas->ScaleFactor();
    ExpectNear(*canvas->ScreenToCanvasPoint({540, 960}), {0, 0});
    ExpectNear(*canvas->ScreenToCanvasPoint({0, 0}), glm::vec2(-540, -960) / scale);
    ExpectNear(canvas->CanvasToScreenPoint({100, -200}), glm::vec2(540, 960) + glm::vec2(100, -200) * scale);
    const glm::vec2 tap{123, 1777};
    ExpectNear(canvas->CanvasToScreenPoint(*canvas->ScreenToCanvasPoint(tap)), tap);
}

TEST_F(UiCanvas, AWorldSpaceCanvasKeepsItsAuthoredPlacement) {
    GameObject* house = GameObject::Create("House");
    GameObject* labelRoot = nullptr;
    Canvas* canvas = nullptr;
    {
        ConstructionScope scope;  // built whole before it wakes, as a template instance is
        labelRoot = MakeRect("Count", &house->GetTransform(), {0, 3}, {2, 1});
        RectOf(labelRoot).SetLocalScale({0.01f, 0.01f, 0.01f});
        canvas = labelRoot->AddComponent<Canvas>();
        // Set before the scope closes, so the canvas wakes already in world space.
        canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
    }
    ASSERT_TRUE(canvas->IsActiveAndEnabled());
    // A frame refits overlay canvases to the screen, so running one shows that this canvas keeps
    // its own size, position and scale.
    Frame::Run(0.016f);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
    ExpectNear(canvas->Size(), {2, 1});
    ExpectNear(RectOf(labelRoot).AnchoredPosition(), {0, 3});
    EXPECT_FLOAT_EQ(RectOf(labelRoot).LocalScale().x, 0.01f);
}

TEST_F(UiCanvas, BadSettingsAreRefusedWithAMessageAndSafeValues) {
    Canvas* canvas = MakeCanvas("UI");
    LogCapture log;
    // A width of 0 cannot be used as a divisor for the scale. The call is refused as a whole, so
    // the valid height is not taken on its own.
    canvas->SetReferenceResolution({0, 2688});
    EXPECT_EQ(log.Count(LogLevel::Error, "reference resolution"), 1);
    ExpectNear(canvas->ReferenceResolution(), {1242, 2688});
    canvas->SetScreenMatchMode(static_cast<Mode>(7));
    EXPECT_EQ(log.Count(LogLevel::Error, "screen match mode 7"), 1);
    EXPECT_EQ(canvas->GetScreenMatchMode(), Mode::Expand);
    // The weight is limited to the range from 0 to 1, so 3 ends up as 1.
    canvas->SetMatchWidthOrHeight(3.0f);
    EXPECT_FLOAT_EQ(canvas->MatchWidthOrHeight(), 1.0f);
}

TEST_F(UiCanvas, RootCanvasesDrawBySortOrderThenHierarchyAndNestedCanvasesBelongToTheirRoot) {
    Canvas* hud = MakeCanvas("Hud", 0);
    Canvas* popups = MakeCanvas("Popups", 10);
    Canvas* overlay = MakeCanvas("Overlay", 0);  // same order as the HUD, later in the scene
    Canvas* nested = MakeRect("Nested", hud->GetRectTransform())->AddComponent<Canvas>();
    // A high order on a nested canvas does not lift it above the popups: it is left out of the
    // list and drawn as part of its root.
    nested->SetSortingOrder(99);

    std::vector<Canvas*> order;
    Canvas::SortedRootCanvases(order);
    EXPECT_EQ(order, (std::vector<Canvas*>{hud, overlay, popups}));
    EXPECT_FALSE(nested->IsRootCanvas());
    EXPECT_EQ(&nested->RootCanvas(), hud);
    EXPECT_EQ(Canvas::Of(nested->GetGameObject()), hud);

    overlay->GetGameObject().SetActive(false);
    // The vector still holds the earlier result, so the call has to replace its contents and not
    // add to them.
    Canvas::SortedRootCanvases(order);
    EXPECT_EQ(order, (std::vector<Canvas*>{hud, popups}));
}

}  // namespace
}  // namespace Engine::Testing
