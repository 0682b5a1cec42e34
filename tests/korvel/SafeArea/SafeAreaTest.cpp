/*
 * Checks how a UI panel fits its anchors to the part of the screen that the platform reports as
 * safe, and how that area is simulated for known phones. Each panel test sets the screen first,
 * then makes a panel whose options come from JSON, and steps a frame so that the component applies
 * the area. Anchors are fractions of the screen, so expected values are safe area edges divided by
 * screen size. The last tests ask SafeAreaData directly, without a panel.
 */
#include <gtest/gtest.h>

#include "engine/Core/Log.h"
#include "engine/Platform/Screen.h"
#include "korvel/SafeArea/SafeArea.h"
#include "korvel/SafeArea/SafeAreaData.h"
#include "tests/korvel/UiFixture.h"

namespace UiTests {
namespace {

using Korvel::SafeArea::DeviceType;
using Korvel::SafeArea::SafeArea;
using Korvel::SafeArea::SafeAreaData;

// Compares in pixels with a small tolerance, because scaled table values are rarely whole numbers.
void ExpectRect(const Engine::Rect& actual, const Engine::Rect& expected) {
    EXPECT_NEAR(actual.X, expected.X, 0.01f);
    EXPECT_NEAR(actual.Y, expected.Y, 0.01f);
    EXPECT_NEAR(actual.Width, expected.Width, 0.01f);
    EXPECT_NEAR(actual.Height, expected.Height, 0.01f);
}

class SafeAreaTest : public UiFixture {
  protected:
    // A panel stretched over the screen, its anchors at (0.1, 0.2) - (0.9, 0.8) to tell them apart.
    SafeArea* MakePanel(const std::string& sides) {
        Engine::GameObject* panel = MakeFullRect("Panel", &MakeUiRoot()->GetTransform());
        RectOf(panel).SetAnchorMin({0.1f, 0.2f});
        RectOf(panel).SetAnchorMax({0.9f, 0.8f});
        auto* safe = panel->AddComponent<SafeArea>();
        // Set before the first frame is stepped, so the component already has its options when it
        // applies the area.
        SetFields(*safe, sides);
        return safe;
    }
};

TEST_F(SafeAreaTest, OnlyTheChosenSidesFollowTheSafeArea) {
    Engine::Screen::SetSize(1000, 2000);
    Engine::Screen::SetSafeArea({0, 50, 1000, 1850});  // ends 100 px below the top
    SafeArea* safe = MakePanel(R"({"_top": true})");
    Step();
    // The top edge is at (50 + 1850) / 2000 = 0.95. The bottom inset of 50 has no effect because
    // that side was not chosen.
    EXPECT_NEAR(RectOf(*safe).AnchorMax().y, 0.95f, 1e-6f);
    EXPECT_EQ(RectOf(*safe).AnchorMax().x, 0.9f);
    EXPECT_EQ(RectOf(*safe).AnchorMin(), glm::vec2(0.1f, 0.2f));
}

TEST_F(SafeAreaTest, EverySideFollowsAndAnAxisSwitchedOffTakesTheWholeScreen) {
    Engine::Screen::SetSize(1000, 2000);
    Engine::Screen::SetSafeArea({40, 100, 900, 1700});
    struct Case {
        const char* Sides;
        glm::vec2 Min, Max;
    };
    // With all sides on, left is 40 / 1000 = 0.04, bottom 100 / 2000 = 0.05, right (40 + 900) /
    // 1000 = 0.94 and top (100 + 1700) / 2000 = 0.9. An axis switched off runs from 0 to 1 even if
    // its sides are chosen. In the last case x is on but has no chosen side, so it keeps the
    // panel's own 0.1 and 0.9.
    const Case cases[] = {
        {R"({"_left": true, "_right": true, "_bottom": true, "_top": true})", {0.04f, 0.05f}, {0.94f, 0.9f}},
        {R"({"_x": false, "_left": true, "_right": true, "_bottom": true, "_top": true})",
         {0, 0.05f},
         {1, 0.9f}},
        {R"({"_y": false, "_bottom": true, "_top": true})", {0.1f, 0}, {0.9f, 1}},
    };
    for (const Case& c : cases) {
        SafeArea* safe = MakePanel(c.Sides);
        Step();
        EXPECT_NEAR(RectOf(*safe).AnchorMin().x, c.Min.x, 1e-6f) << c.Sides;
        EXPECT_NEAR(RectOf(*safe).AnchorMin().y, c.Min.y, 1e-6f) << c.Sides;
        EXPECT_NEAR(RectOf(*safe).AnchorMax().x, c.Max.x, 1e-6f) << c.Sides;
        EXPECT_NEAR(RectOf(*safe).AnchorMax().y, c.Max.y, 1e-6f) << c.Sides;
        // Removes this case's panel and UI root, so the next case starts from an empty scene.
        Engine::Scene::Active().Clear();
    }
}

TEST_F(SafeAreaTest, TheAreaIsAppliedAgainOnlyWhenThePlatformReportsAnother) {
    Engine::Screen::SetSize(1000, 2000);
    Engine::Screen::SetSafeArea({0, 0, 1000, 1900});
    SafeArea* safe = MakePanel(R"({"_top": true})");
    Step();
    // Serves as a marker: applying the area again would bring back 0.95, so a 0.5 that survives
    // the next frame shows that nothing was written.
    RectOf(*safe).SetAnchorMax({0.9f, 0.5f});
    Step();
    EXPECT_EQ(RectOf(*safe).AnchorMax().y, 0.5f) << "the same area is not applied twice";

    Engine::Screen::SetSafeArea({0, 0, 1000, 1800});  // the phone turned, or the window split
    Step();
    // A new area overrides the marker: 1800 / 2000 = 0.9.
    EXPECT_NEAR(RectOf(*safe).AnchorMax().y, 0.9f, 1e-6f);
}

TEST_F(SafeAreaTest, APanelWithoutARectangleIsReportedAndLeftAlone) {
    Engine::LogCapture log;
    Engine::GameObject* plain = Engine::GameObject::Create("Plain");
    plain->AddComponent<SafeArea>();
    // Two frames but one error, so the failure is not reported again every frame.
    Step(2);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "'Plain' cannot apply the safe area"), 1);
}

TEST_F(SafeAreaTest, SimulatedPhonesScaleTheirTablesToTheScreen) {
    struct Case {
        DeviceType Sim;
        int Width, Height;
        Engine::Rect Expected;
    };
    // The first two cases use opposite screen orientations: the wide one loses 171 px on the left,
    // as 171 + 2789 = 2960, and the tall one loses 171 px at the top. The last case simulates
    // nothing, yet gets the same proportions as the case before it: 83.74 * 2244 / 2000 is about
    // 93.96.
    const Case cases[] = {
        {DeviceType::Pixel3XL_LSR, 2960, 1440, {171, 0, 2789, 1440}},  // landscape table
        {DeviceType::Pixel3XL_LSL, 1440, 2960, {0, 0, 1440, 2789}},
        {DeviceType::iPhoneX, 1000, 2000, {0, 83.74384f, 1000, 1807.8818f}},
        {DeviceType::iPhoneXsMax, 2000, 1000, {98.21428f, 50.724637f, 1803.5715f, 949.2754f}},
        {DeviceType::XiaomiMi8Se, 1000, 2000, {0, 90.909094f, 1000, 1962.5668f}},
        {DeviceType::HuaweiP20, 1000, 2000, {0, 83.74384f, 1000, 1847.2906f}},
        {DeviceType::None,
         1080,
         2244,
         {0, 93.96259f, 1080, 2072.6675f}},  // a P20 is recognised by its height
    };
    for (const Case& c : cases) {
        // The tables are scaled to the current screen, so its size has to be set before Get.
        Engine::Screen::SetSize(c.Width, c.Height);
        ExpectRect(SafeAreaData::Get(c.Sim), c.Expected);
    }
}

TEST_F(SafeAreaTest, NoSimulationOrAnUnknownOneGivesThePlatformsArea) {
    Engine::Screen::SetSize(1000, 2000);
    Engine::Screen::SetSafeArea({5, 6, 700, 800});
    // A height of 2000 matches no known phone, so the platform's area comes back unchanged.
    ExpectRect(SafeAreaData::Get(DeviceType::None), {5, 6, 700, 800});

    Engine::LogCapture log;
    // A value outside the enum still gives a usable area, the platform's own, and logs an error as
    // well.
    ExpectRect(SafeAreaData::Get(static_cast<DeviceType>(42)), {5, 6, 700, 800});
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "sim 42 is out of range"), 1);
}

}  // namespace
}  // namespace UiTests
