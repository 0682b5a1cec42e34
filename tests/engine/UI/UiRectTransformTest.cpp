/*
 * These tests turn anchors, pivot, size delta and anchored position into rectangles, local
 * positions and world corners, and back again. Most of them hang their objects below one 400 by
 * 200 panel centred on the origin, whose own space runs from (-200, -100) to (200, 100). Two
 * relations explain nearly all the numbers: a size is the parent's size times the anchor span plus
 * the size delta, and the pivot sits at the anchor point plus the anchored position. The later
 * tests carry the same layout through screen mapping, copying and tweening.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/Serialization/ComponentRegistry.h"
#include "engine/Serialization/Instantiate.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Image.h"
#include "engine/UI/TextLabel.h"
#include "tests/engine/UiTestSupport.h"

namespace Engine::Testing {
namespace {

class UiRectTransform : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // A 400 × 200 panel with its pivot in the middle: its rectangle runs from (-200, -100).
        _panel = MakeRect("Panel", nullptr, {0, 0}, {400, 200});
    }
    RectTransform& Panel() { return RectOf(_panel); }

    GameObject* _panel = nullptr;
};

// ExpectedRect is in the object's own space, with the pivot at its origin, so a pivot of (1, 1)
// gives a rectangle lying wholly at negative coordinates.
struct LayoutCase {
    const char* Name;
    glm::vec2 AnchorMin, AnchorMax, Pivot, SizeDelta, Anchored;
    Rect ExpectedRect;
    glm::vec2 ExpectedLocal;  // the pivot in the panel's space
};

TEST_F(UiRectTransform, AnchorsPivotAndSizePlaceTheRectangleInItsParent) {
    // For the margin case, the width is 400 - 40 = 360 and the height 200 - 60 = 140, and a
    // central pivot starts the rectangle at (-180, -70). For the top-right case, the anchor point
    // is (200, 100), and (-5, -5) brings the pivot to (195, 95). In the last case the anchor lies
    // at -200 + 0.25 * 400 = -100 and -100 + 0.75 * 200 = 50.
    const LayoutCase cases[] = {
        {"pinned at the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {10, 20},
         {-50, -25, 100, 50},
         {10, 20}},
        {"stretched over the parent",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {-200, -100, 400, 200},
         {0, 0}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-40, -60},
         {-10, -10},
         {-180, -70, 360, 140},
         {-10, -10}},
        {"top-right corner, pivot in its own corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {50, 50},
         {-5, -5},
         {-50, -50, 50, 50},
         {195, 95}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {80, 40}, {0, 0}, {0, 0, 80, 40}, {-200, -100}},
        {"stretched across, hanging from its top",
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 1},
         {-20, 30},
         {0, 15},
         {-190, -30, 380, 30},
         {0, 15}},
        {"pivot off centre on a point anchor",
         {0.25f, 0.75f},
         {0.25f, 0.75f},
         {0, 1},
         {60, 20},
         {0, 0},
         {0, -20, 60, 20},
         {-100, 50}},
    };
    for (const LayoutCase& c : cases) {
        // Names the failing case in the output, since all the cases share the same expectation
        // lines.
        SCOPED_TRACE(c.Name);
        RectTransform& rect = RectOf(MakeRect(c.Name, &Panel()));
        rect.SetAnchorMin(c.AnchorMin);
        rect.SetAnchorMax(c.AnchorMax);
        rect.SetPivot(c.Pivot);
        rect.SetSizeDelta(c.SizeDelta);
        // Set last, after the anchors, pivot and size it is measured against.
        rect.SetAnchoredPosition(c.Anchored);
        ExpectNear(rect.Rect(), c.ExpectedRect);
        ExpectNear(glm::vec2(rect.LocalPosition()), c.ExpectedLocal);
        ExpectNear(rect.AnchoredPosition(), c.Anchored);
        // The panel sits at the origin unturned, so world corners are local corners moved by the pivot.
        const auto corners = rect.WorldCorners();
        // Corner 0 is the lower left and corner 2 the upper right, the rectangle's minimum and
        // maximum.
        ExpectNear(glm::vec2(corners[0]), c.ExpectedLocal + c.ExpectedRect.Min());
        ExpectNear(glm::vec2(corners[2]), c.ExpectedLocal + c.ExpectedRect.Max());
    }
}

TEST_F(UiRectTransform, OffsetsMoveOneCornerAndKeepTheOther) {
    RectTransform& rect = RectOf(MakeRect("Inset", &Panel()));
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetOffsetMin({10, 20});
    rect.SetOffsetMax({-30, -40});
    ExpectNear(rect.OffsetMin(), {10, 20});
    ExpectNear(rect.OffsetMax(), {-30, -40});
    ExpectNear(glm::vec2(rect.WorldCorners()[0]), {-190, -80});  // 10 and 20 inside the panel
    ExpectNear(glm::vec2(rect.WorldCorners()[2]), {170, 60});    // 30 and 40 inside the panel
    // The size delta is the difference of the two offsets: -30 - 10 = -40 and -40 - 20 = -60.
    ExpectNear(rect.SizeDelta(), {-40, -60});

    // Size and position both have to change for this, as the upper right corner must stay at (170,
    // 60).
    rect.SetOffsetMin({0, 0});
    ExpectNear(glm::vec2(rect.WorldCorners()[0]), {-200, -100});
    ExpectNear(glm::vec2(rect.WorldCorners()[2]), {170, 60});
}

TEST_F(UiRectTransform, LocalPositionAndAnchoredPositionMoveTogether) {
    RectTransform& rect = RectOf(MakeRect("Badge", &Panel(), {0, 0}, {50, 50}));
    rect.SetAnchorMin({1, 0});
    rect.SetAnchorMax({1, 0});
    // With an anchored position of zero the pivot lies on the anchor, the panel's lower right
    // corner.
    ExpectNear(glm::vec2(rect.LocalPosition()), {200, -100});

    rect.SetLocalPosition({150, -60, 3});
    // Measured from the anchor at (200, -100): 150 - 200 = -50 and -60 + 100 = 40.
    ExpectNear(rect.AnchoredPosition(), {-50, 40});
    rect.SetAnchoredPosition({-10, 10});
    ExpectNear(glm::vec2(rect.LocalPosition()), {190, -90});
    EXPECT_FLOAT_EQ(rect.LocalPosition().z, 3.0f) << "the depth is left alone";
}

TEST_F(UiRectTransform, ChangingAnchorsOrPivotKeepsTheAnchoredPosition) {
    RectTransform& rect = RectOf(MakeRect("Badge", &Panel(), {7, 9}, {50, 50}));
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({0, 1});
    ExpectNear(rect.AnchoredPosition(), {7, 9});
    // The anchor moved to the upper left corner at (-200, 100), so the same (7, 9) now means
    // another place: the object moves and its anchored position does not.
    ExpectNear(glm::vec2(rect.LocalPosition()), {-193, 109});
    rect.SetPivot({0, 1});
    ExpectNear(rect.AnchoredPosition(), {7, 9});
    // The rectangle now hangs down and to the right of its pivot. As the anchored position is
    // kept, the object visibly shifts.
    ExpectNear(rect.Rect(), {0, -50, 50, 50});
}

TEST_F(UiRectTransform, ChildrenKeepTheirLayoutWhenTheParentResizesOrMovesItsPivot) {
    RectTransform& corner = RectOf(MakeRect("Corner", &Panel(), {-5, -5}, {20, 20}));
    corner.SetAnchorMin({1, 1});
    corner.SetAnchorMax({1, 1});
    corner.SetAnchoredPosition({-5, -5});
    RectTransform& fill = RectOf(MakeRect("Fill", &Panel()));
    fill.SetAnchorMin({0, 0});
    fill.SetAnchorMax({1, 1});
    fill.SetSizeDelta({-20, -20});
    // Below the stretched fill: pinned to its top-right corner.
    RectTransform& icon = RectOf(MakeRect("Icon", &fill, {0, 0}, {10, 10}));
    icon.SetAnchorMin({1, 1});
    icon.SetAnchorMax({1, 1});

    // The panel now reaches (300, 150), which puts the corner at (295, 145). The fill becomes 600
    // - 20 = 580 by 300 - 20 = 280, and the icon, two levels down, follows that to (290, 140).
    Panel().SetSizeDelta({600, 300});
    ExpectNear(corner.AnchoredPosition(), {-5, -5});
    ExpectNear(glm::vec2(corner.Position()), {295, 145});
    ExpectNear(fill.Rect(), {-290, -140, 580, 280});
    ExpectNear(glm::vec2(icon.Position()), {290, 140});

    Panel().SetPivot({0, 0});  // the panel's rectangle now starts at its origin
    ExpectNear(corner.AnchoredPosition(), {-5, -5});
    // The panel's far corner is now at (600, 300) in its own space, less 5 each way.
    ExpectNear(glm::vec2(corner.LocalPosition()), {595, 295});
    // Taken relative to the panel, so the result does not depend on where the panel itself stands.
    ExpectNear(glm::vec2(icon.Position() - Panel().Position()), {590, 290});
}

TEST_F(UiRectTransform, SetSizeWithCurrentAnchorsGivesTheSizeWhateverTheAnchors) {
    RectTransform& pinned = RectOf(MakeRect("Pinned", &Panel(), {12, 0}, {10, 10}));
    // Both anchors are on one point, so the size delta is simply the size.
    pinned.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 80);
    pinned.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 30);
    ExpectNear(pinned.Rect().Size(), {80, 30});
    ExpectNear(pinned.AnchoredPosition(), {12, 0});

    RectTransform& stretched = RectOf(MakeRect("Stretched", &Panel()));
    stretched.SetAnchorMin({0, 0});
    stretched.SetAnchorMax({0.5f, 1});
    stretched.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
    EXPECT_FLOAT_EQ(stretched.Rect().Width, 150.0f);
    // The anchors already span half of the panel's 400, so 150 needs a delta of 150 - 200 = -50.
    EXPECT_FLOAT_EQ(stretched.SizeDelta().x, -50.0f);
}

TEST_F(UiRectTransform, ScreenPointsMapIntoTurnedAndScaledRectangles) {
    // Away from any canvas world space is taken as screen pixels, as on a screen-overlay canvas.
    RectTransform& rect = RectOf(MakeRect("Dial", nullptr, {100, 100}, {40, 20}));
    rect.SetLocalScale({2, 2, 1});
    rect.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    // Local +x points up the screen after the quarter turn, at twice the size.
    ExpectNear(*rect.ScreenPointToLocalPoint({100, 130}), {15, 0});
    // 39 pixels up is 19.5 in local units, just within the half length of 20. Sideways the half
    // width is 10: 30 pixels give 15 and miss, 19 give 9.5 and hit.
    EXPECT_TRUE(rect.ContainsScreenPoint({100, 139}));
    EXPECT_FALSE(rect.ContainsScreenPoint({130, 100})) << "beyond the rectangle's short side";
    EXPECT_TRUE(rect.ContainsScreenPoint({119, 100}));

    rect.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // Seen from the side, the plane has no single point under the pixel, so the result is an empty
    // optional and the containment test on the next line is false.
    EXPECT_FALSE(rect.ScreenPointToLocalPoint({100, 100}).has_value()) << "edge-on to the screen";
    EXPECT_FALSE(rect.ContainsScreenPoint({100, 100}));
}

TEST_F(UiRectTransform, ACopyUnderAnotherParentKeepsItsAnchoredLayout) {
    // The copied object's component type is registered before Instantiate is called.
    ComponentRegistry::Register<RectTransform>("RectTransform");
    RectTransform& corner = RectOf(MakeRect("Corner", &Panel(), {0, 0}, {20, 20}));
    corner.SetAnchorMin({1, 1});
    corner.SetAnchorMax({1, 1});
    corner.SetPivot({1, 1});
    corner.SetAnchoredPosition({-5, -5});

    GameObject* wide = MakeRect("Wide", nullptr, {0, 0}, {1000, 500});
    GameObject* copy = Instantiate(corner.GetGameObject(), &wide->GetTransform());
    RectTransform& copied = RectOf(copy);
    ExpectNear(copied.AnchoredPosition(), {-5, -5});
    ExpectNear(copied.Rect(), {-20, -20, 20, 20});
    // In the old panel the pivot stood at (195, 95). Copying that local position would have left
    // the object well inside the wide parent; keeping the anchored one gives 500 - 5 and 250 - 5.
    ExpectNear(glm::vec2(copied.Position()), {495, 245});  // 5 inside the new parent's top-right corner
}

// Checked at compile time: the build stops if these components no longer satisfy what the tweens
// require of their targets.
static_assert(LocalPositionTarget<RectTransform> && AnchoredPositionTarget<RectTransform>);
static_assert(ColorTarget<Image> && ColorTarget<TextLabel>);

TEST_F(UiRectTransform, TweensOfTheAnchoredAndOfTheLocalPositionAgree) {
    // Tweens are kept globally, and Update advances them all, so any left by an earlier test are
    // dropped first.
    Tweens::KillAll();
    RectTransform& a = RectOf(MakeRect("A", &Panel(), {0, 0}, {20, 20}));
    RectTransform& b = RectOf(MakeRect("B", &Panel(), {0, 0}, {20, 20}));
    for (RectTransform* rect : {&a, &b}) {
        rect->SetAnchorMin({1, 0});
        rect->SetAnchorMax({1, 0});
        rect->SetAnchoredPosition({-40, 40});
    }
    Tweens::AnchoredMoveTo(a, {-100, 100}, 1.0f).SetEase(Ease::Linear);
    // The local target is given as an offset. From (160, -60) it leads to (100, 0), the same place
    // as the anchored target (-100, 100) measured from the anchor at (200, -100).
    Tweens::LocalMoveTo(b, b.LocalPosition() + glm::vec3(-60, 60, 0), 1.0f).SetEase(Ease::Linear);
    Tweens::Update(0.5f);
    // With linear easing, half the time is half the way: from -40 to -100 gives -70.
    ExpectNear(a.AnchoredPosition(), {-70, 70});
    ExpectNear(b.AnchoredPosition(), {-70, 70});
    ExpectNear(glm::vec2(a.LocalPosition()), glm::vec2(b.LocalPosition()));
    // Both tweens still have half a second to run and refer to this test's objects, so they are
    // ended here.
    Tweens::KillAll();
}

}  // namespace
}  // namespace Engine::Testing
