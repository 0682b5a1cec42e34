#include <gtest/gtest.h>

#include <string>

#include "engine/Core/Log.h"
#include "engine/UI/FakeFontMetrics.h"
#include "engine/UI/TextLabel.h"
#include "korvel/UI/TextAutoSize.h"
#include "tests/korvel/UiFixture.h"

namespace UiTests {
namespace {

using Korvel::UI::TextAutoSize;

// A plate fitted by a TextAutoSize to a label. The label sits inside the plate (inset by 15 units
// left and right) or, with `inPlate` false, beside it. The fixed font at size 20: 10 units a glyph,
// lines 24 high.
class TextAutoSizeTest : public UiFixture {
  protected:
    void Build(const std::string& limits, bool inPlate = true) {
        const std::string label = R"({"name": "Text", "id": 3,
            "transform": {"type": "RectTransform", "anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 1},
                          "sizeDelta": {"x": -30, "y": 0}},
            "components": [{"type": "TextLabel", "fields": {"_fontSize": 20}}]})";
        const std::string json = R"({"$type": "Template", "root": {"name": "Row", "id": 1,
            "transform": {"type": "RectTransform"}, "children": [
              {"name": "Plate", "id": 2, "transform": {"type": "RectTransform", "sizeDelta": {"x": 50, "y": 50}},
               "components": [{"type": "TextAutoSize", "fields": {"_text": {"ref": 3}, "_targetRect": {"ref": 2})" +
                                 limits + R"(}}],
               "children": [)" + (inPlate ? label : "") +
                                 R"(]})" + (inPlate ? "" : ", " + label) + "]}}";
        // A file of its own per build: loaded templates are kept for the run.
        Engine::GameObject* row =
            Place("Templates/Row" + std::to_string(++_builds), json, &MakeUiRoot()->GetTransform());
        ASSERT_NE(row, nullptr);
        _plate = row->GetTransform().Find("Plate");
        ASSERT_NE(_plate, nullptr);
        _fitter = _plate->GetGameObject().GetComponent<TextAutoSize>();
        ASSERT_NE(_fitter, nullptr);
        ASSERT_NE(_fitter->Label(), nullptr);
    }
    glm::vec2 PlateSize() { return dynamic_cast<Engine::RectTransform&>(*_plate).SizeDelta(); }

    Engine::Transform* _plate = nullptr;
    TextAutoSize* _fitter = nullptr;
    int _builds = 0;
};

TEST_F(TextAutoSizeTest, ThePlateIsTheTextRoundedUpToEvenUnitsPlusTheOffset) {
    // 10.1 units a glyph and lines 40 high at size 20: ten glyphs measure 101 × 40.
    const Engine::FakeFontMetrics font(0.505f, 2.0f);
    Engine::FontMetrics::SetActive(&font);
    Build(R"(, "_offset": {"x": 20, "y": 10})", false);
    _fitter->SetText("abcdefghij");
    EXPECT_EQ(PlateSize(), glm::vec2(122, 50));
    EXPECT_EQ(_fitter->Text(), "abcdefghij");
}

TEST_F(TextAutoSizeTest, ALabelInsideThePlateAddsItsInsets) {
    Build(R"(, "_offset": {"x": 20, "y": 10})");
    _fitter->SetText("abcd");
    EXPECT_EQ(PlateSize(), glm::vec2(40 + 30 + 20, 24 + 10));
}

TEST_F(TextAutoSizeTest, TheLimitsHoldPerAxis) {
    struct Case {
        const char* Limits;
        const char* Text;
        glm::vec2 Expected;
    };
    const Case cases[] = {
        // No limits: as wide as the text plus its insets and offset.
        {R"(, "_offset": {"x": 10, "y": 0})", "ab", {20 + 30 + 10, 24}},
        // A smallest width holds short texts back; 0 or less is no limit.
        {R"(, "_minSize": {"x": 200, "y": 0})", "ab", {200, 24}},
        {R"(, "_minSize": {"x": -5, "y": 100})", "ab", {50, 100}},
        // A largest width wraps the text there and caps the plate: 35 glyphs wrap into 30 and 5.
        {R"(, "_offset": {"x": 40, "y": 10}, "_maxSize": {"x": 300, "y": 0})",
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
         {300, 48 + 10}},
        // A largest height caps the height only.
        {R"(, "_maxSize": {"x": 0, "y": 20})", "abc", {60, 20}},
    };
    for (const Case& c : cases) {
        Build(c.Limits);
        _fitter->SetText(c.Text);
        EXPECT_EQ(PlateSize(), c.Expected) << c.Limits;
        Engine::Scene::Active().Clear();
    }
}

TEST_F(TextAutoSizeTest, BrokenColourMarkupIsShownAndMeasuredAsWritten) {
    Build("");
    _fitter->SetText("<color=#12>Play");
    Engine::TextLabel& label = *_fitter->Label();
    EXPECT_EQ(label.Text(), "<color=#12>Play");
    ASSERT_FALSE(label.Runs().empty());
    EXPECT_EQ(label.Runs().front().Text, "<color=#12>Play");
    EXPECT_EQ(PlateSize(), glm::vec2(150 + 30, 24));
}

TEST_F(TextAutoSizeTest, EveryEnablingRefitsOnceInTheLateStep) {
    Build("");
    _fitter->Label()->SetText("abcdef");
    Step();
    EXPECT_EQ(PlateSize(), glm::vec2(60 + 30, 24)) << "the first frame after it woke";

    _fitter->Label()->SetText("ab");
    Step();
    EXPECT_EQ(PlateSize(), glm::vec2(60 + 30, 24)) << "no refit without a reason";
    _plate->GetGameObject().SetActive(false);
    _plate->GetGameObject().SetActive(true);
    Step();
    EXPECT_EQ(PlateSize(), glm::vec2(20 + 30, 24));
}

// A canvas draws in hierarchy order: a label authored with a drawing queue says so once, at start.
TEST_F(TextAutoSizeTest, ARenderQueueIsReportedOnceAtStart) {
    for (const int queue : {0, 3100}) {
        Engine::LogCapture log;
        Build(R"(, "_renderQueue": )" + std::to_string(queue));
        Step();
        Step();
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "render queue"), queue != 0 ? 1 : 0) << queue;
        Engine::Scene::Active().Clear();
    }
}

TEST_F(TextAutoSizeTest, WithoutALabelNothingHappens) {
    auto* fitter = MakeRect("Lonely", &MakeUiRoot()->GetTransform())->AddComponent<TextAutoSize>();
    fitter->SetText("abc");
    fitter->UpdateSize();
    EXPECT_EQ(fitter->Text(), "");
    EXPECT_EQ(RectOf(*fitter).SizeDelta(), glm::vec2(100, 100));
}

}  // namespace
}  // namespace UiTests
