#include <gtest/gtest.h>

#include <algorithm>
#include <glm/vec2.hpp>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/TextLabel.h"
#include "game/Balance/GameBalance.h"
#include "game/GameCamera.h"
#include "game/Model/GameModel.h"
#include "game/Model/LossCause.h"
#include "game/UI/HUD/FastForwardButton.h"
#include "game/UI/HUD/HUD.h"
#include "game/UI/Progress/ProgressItemUI.h"
#include "game/UI/Windows/LevelFailedWindow.h"
#include "game/UI/Windows/SetCompleteWindow.h"
#include "game/UI/Windows/TutorialWindow.h"
#include "game/View/HouseView.h"
#include "game/View/MapView.h"
#include "korvel/Localization/Localization.h"
#include "korvel/UI/BaseButton.h"
#include "korvel/UI/BaseWindow.h"
#include "korvel/UI/GameUI.h"
#include "platform/sdl/SdlFont.h"
#include "tests/testing/Harness.h"

namespace {

using Korvel::Localization::Language;
using Korvel::Localization::Localization;
using Korvel::UI::GameUI;

// Phones upright (the reference proportions, a denser one, 16:9), a tablet and a phone on its side.
struct ScreenSize {
    int Width;
    int Height;
};
constexpr ScreenSize kSizes[] = {{540, 1170}, {1080, 2340}, {720, 1280}, {768, 1024}, {1170, 540}};
// Phones with a cut-out: at the top upright, at the left on its side.
struct ScreenWithCutOut {
    ScreenSize Size;
    Engine::Rect SafeArea;
};
const ScreenWithCutOut kCutOuts[] = {{{1080, 2340}, {0.0f, 0.0f, 1080.0f, 2210.0f}},
                                     {{1170, 540}, {90.0f, 0.0f, 1080.0f, 540.0f}}};

// The tutorial opens on every page it has: the first start's, then each topic's.
constexpr Game::Model::TutorialTopic kEveryTopic[] = {
    Game::Model::TutorialTopic::Lake, Game::Model::TutorialTopic::Mill, Game::Model::TutorialTopic::Loop};

// Long enough for a window to pop in or out, in frames of the harness.
constexpr int kAnimationFrames = 30;
// Slack for rounding, in screen pixels or canvas units.
constexpr float kSlack = 1.0f;

// An axis-aligned box on the screen, in pixels from the bottom-left corner.
struct Box {
    glm::vec2 Min{std::numeric_limits<float>::max()};
    glm::vec2 Max{std::numeric_limits<float>::lowest()};

    void Add(glm::vec2 point) {
        Min = glm::min(Min, point);
        Max = glm::max(Max, point);
    }
    bool Empty() const { return Min.x > Max.x; }
    bool Inside(const Box& outer) const {
        return Min.x >= outer.Min.x - kSlack && Min.y >= outer.Min.y - kSlack &&
               Max.x <= outer.Max.x + kSlack && Max.y <= outer.Max.y + kSlack;
    }
    bool Overlaps(const Box& other) const {
        return Min.x < other.Max.x - kSlack && other.Min.x < Max.x - kSlack && Min.y < other.Max.y - kSlack &&
               other.Min.y < Max.y - kSlack;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "(" << box.Min.x << ", " << box.Min.y << ")-(" << box.Max.x << ", " << box.Max.y << ")";
}

// A rectangle in a transform's own space, as the box of its corners in world space.
Box WorldBox(const Engine::Transform& transform, const Engine::Rect& rect) {
    Box box;
    for (const glm::vec2 corner : {rect.Min(), rect.Max(), glm::vec2(rect.X, rect.Y + rect.Height),
                                   glm::vec2(rect.X + rect.Width, rect.Y)}) {
        box.Add(glm::vec2(transform.TransformPoint(glm::vec3(corner, 0.0f))));
    }
    return box;
}

// The laid-out text's bounds in the label's own space; empty when it shows no text.
Box TextBounds(const Engine::TextLabel& label) {
    Box box;
    for (const Engine::TextLabel::Run& run : label.Runs()) {
        if (run.Text.find_first_not_of(' ') != std::string::npos) {
            box.Add(run.Box.Min());
            box.Add(run.Box.Max());
        }
    }
    return box;
}

Engine::Rect AsRect(const Box& box) {
    return {box.Min.x, box.Min.y, box.Max.x - box.Min.x, box.Max.y - box.Min.y};
}

Engine::RectTransform& RectOf(const Engine::Component& component) {
    return dynamic_cast<Engine::RectTransform&>(component.GetTransform());
}

// Where a world-space box of the scene lands on the screen.
Box OnScreen(const Engine::Camera& camera, const std::vector<glm::vec3>& worldPoints) {
    Box box;
    for (const glm::vec3 point : worldPoints) {
        box.Add(glm::vec2(camera.WorldToScreenPoint(point)));
    }
    return box;
}

// The real game headless at one screen size, with the real font, so that texts measure as players
// see them.
class LayoutCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        _font = Platform::SdlFont::OpenForGame("");
        ASSERT_NE(_font, nullptr) << "the game's font is needed to measure texts";
    }
    void TearDown() override {
        Engine::Screen::SetSize(Engine::Screen::kReferenceWidth, Engine::Screen::kReferenceHeight);
        Engine::Screen::ClearSafeArea();
        Localization::ApplyLanguage(Language::En);
    }

    static Box SafeBox() {
        const Engine::Rect safe = Engine::Screen::SafeArea();
        return {safe.Min(), safe.Max()};
    }

    static Box BoxOf(const Engine::Component& component) {
        return WorldBox(RectOf(component), RectOf(component).Rect());
    }

    // The fast-forward button, where it shows while the path moves.
    static const Korvel::UI::BaseButton& FastForwardButton() {
        const Game::UI::HUD::HUD& hud = *GameUI::Get<Game::UI::HUD::HUD>();
        return *hud.GetGameObject().GetComponentInChildren<Game::UI::HUD::FastForwardButton>(true)->Button();
    }

    // What the HUD shows over the map: the level's number, its progress bar and the three buttons.
    static std::vector<Box> HudBoxes() {
        const Game::UI::HUD::HUD& hud = *GameUI::Get<Game::UI::HUD::HUD>();
        const Engine::TextLabel& level = *hud.CurrentLevelLabel();
        return {WorldBox(level.GetTransform(), AsRect(TextBounds(level))), BoxOf(*hud.LevelProgression()),
                BoxOf(*hud.RestartButton()), BoxOf(*hud.SettingsButton()), BoxOf(FastForwardButton())};
    }

    // Every visible label of the window: its text inside its rectangle, and no text under a button
    // that is not its own. Returns how many labels show text.
    static int CheckLabels(const Korvel::UI::BaseUI& window, const std::string& what) {
        const auto buttons = window.GetGameObject().GetComponentsInChildren<Korvel::UI::BaseButton>();
        int checked = 0;
        for (const Engine::TextLabel* label :
             window.GetGameObject().GetComponentsInChildren<Engine::TextLabel>()) {
            const Box text = TextBounds(*label);
            if (!label->IsActiveAndEnabled() || text.Empty() || label->DrawColor().a <= 0.0f) {
                continue;
            }
            ++checked;
            const Engine::RectTransform& rect = RectOf(*label);
            const Engine::Rect own = rect.Rect();
            const Box ownBox{own.Min(), own.Max()};
            EXPECT_TRUE(text.Inside(ownBox))
                << what << ": the text \"" << label->Text() << "\" of '" << label->GetGameObject().Name()
                << "' is laid out at " << text << ", out of its rectangle " << ownBox;
            const Box onScreen = WorldBox(rect, AsRect(text));
            for (const Korvel::UI::BaseButton* button : buttons) {
                if (label->GetGameObject().GetTransform().IsChildOf(button->GetTransform())) {
                    continue;  // the button's own caption
                }
                EXPECT_FALSE(onScreen.Overlaps(WorldBox(RectOf(*button), RectOf(*button).Rect())))
                    << what << ": the text \"" << label->Text() << "\" of '" << label->GetGameObject().Name()
                    << "' runs under the button '" << button->GetGameObject().Name() << "'";
            }
        }
        return checked;
    }

    // Every shipped level on the current screen: its houses and their count labels are in sight (inside
    // the safe area) and clear of the HUD.
    static void CheckEveryLevel(const std::string& screen) {
        Testing::Harness game;
        ASSERT_TRUE(game.Load());
        const int levels = Game::Balance::GameBalance::Instance()->MaxLevels;
        for (int level = 1; level <= levels; ++level) {
            if (level > 1) {
                game.GameModel()->NextLevel();
            }
            game.Step();
            const std::string where = "level " + std::to_string(level) + " on " + screen;
            ASSERT_NE(game.Map(), nullptr) << where;
            const Engine::Camera& camera = *Game::GameCamera::EngineCam();
            const std::vector<Box> hud = HudBoxes();
            // The fast-forward button, the last of them, shows in the middle of play: in sight and
            // clear of the others.
            const Box fastForward = hud.back();
            EXPECT_TRUE(fastForward.Inside(SafeBox()))
                << where << ": the fast-forward button at " << fastForward << " is cut off";
            for (std::size_t item = 0; item + 1 < hud.size(); ++item) {
                EXPECT_FALSE(fastForward.Overlaps(hud[item]))
                    << where << ": the fast-forward button at " << fastForward << " lies over the HUD's "
                    << hud[item];
            }
            EXPECT_FALSE(game.Map()->FindHouses().empty()) << where;
            for (const Game::View::HouseView* house : game.Map()->FindHouses()) {
                std::vector<glm::vec3> points;
                for (const Engine::MeshRenderer* renderer :
                     house->GetGameObject().GetComponentsInChildren<Engine::MeshRenderer>()) {
                    if (renderer->GetMesh() == nullptr) {
                        continue;
                    }
                    const glm::mat4& toWorld = renderer->GetTransform().LocalToWorldMatrix();
                    for (const glm::vec3 vertex : renderer->GetMesh()->Vertices()) {
                        points.emplace_back(toWorld * glm::vec4(vertex, 1.0f));
                    }
                }
                const Box body = OnScreen(camera, points);
                // The count label lies in the world: its text's corners, brought onto the screen.
                const Engine::TextLabel& label = *house->HpText();
                const Box text = TextBounds(label);
                std::vector<glm::vec3> labelPoints;
                for (const glm::vec2 corner : {text.Min, text.Max, glm::vec2(text.Min.x, text.Max.y),
                                               glm::vec2(text.Max.x, text.Min.y)}) {
                    labelPoints.push_back(label.GetTransform().TransformPoint(glm::vec3(corner, 0.0f)));
                }
                const Box labelBox = OnScreen(camera, labelPoints);
                const std::string name = where + ", house '" + house->GetGameObject().Name() + "'";
                EXPECT_TRUE(body.Inside(SafeBox()))
                    << name << " at " << body << " is cut off the screen or under a cut-out";
                EXPECT_TRUE(labelBox.Inside(SafeBox()))
                    << name << ": its label at " << labelBox << " is cut off";
                for (const Box& item : hud) {
                    EXPECT_FALSE(body.Overlaps(item))
                        << name << " at " << body << " lies under the HUD's " << item;
                    EXPECT_FALSE(labelBox.Overlaps(item))
                        << name << ": its label at " << labelBox << " lies under the HUD's " << item;
                }
            }
        }
    }

    // Taps the tutorial's visible page button; whether the window still shows a page after it.
    static bool TurnPage(Testing::Harness& game, const Game::UI::Windows::TutorialWindow& tutorial) {
        const int shown = tutorial.TutorialIndex();
        for (const Korvel::UI::BaseButton* button :
             tutorial.GetGameObject().GetComponentsInChildren<Korvel::UI::BaseButton>()) {
            if (button->GetGameObject().Name() == "TutorialNextButton") {
                const Box box = WorldBox(RectOf(*button), RectOf(*button).Rect());
                game.Click((box.Min + box.Max) * 0.5f);
                game.Step(kAnimationFrames);
                return tutorial.IsOpened() && tutorial.TutorialIndex() != shown;
            }
        }
        return false;
    }

    static constexpr int kMostTutorialPages = 8;
    std::unique_ptr<Platform::SdlFont> _font;
};

TEST_F(LayoutCheck, EveryHouseAndItsLabelIsInViewAndClearOfTheHud) {
    for (const ScreenSize size : kSizes) {
        Engine::Screen::SetSize(size.Width, size.Height);
        CheckEveryLevel(std::to_string(size.Width) + "x" + std::to_string(size.Height));
    }
}

TEST_F(LayoutCheck, OnAPhoneWithACutOutTheMapStaysInTheSafeAreaAndClearOfTheHud) {
    for (const ScreenWithCutOut& phone : kCutOuts) {
        Engine::Screen::SetSize(phone.Size.Width, phone.Size.Height);
        Engine::Screen::SetSafeArea(phone.SafeArea);
        CheckEveryLevel(std::to_string(phone.Size.Width) + "x" + std::to_string(phone.Size.Height) +
                        " with a cut-out");
    }
}

// Every window of the game, in both languages, on every screen.
TEST_F(LayoutCheck, EveryLabelOfEveryWindowFitsInBothLanguages) {
    for (const ScreenSize size : kSizes) {
        Engine::Screen::SetSize(size.Width, size.Height);
        Testing::Harness game;
        ASSERT_TRUE(game.Load());
        for (const Language language : {Language::Ru, Language::En}) {
            Localization::ApplyLanguage(language);
            game.Step();
            const std::string where = Engine::EnumToString(language) + " at " + std::to_string(size.Width) +
                                      "x" + std::to_string(size.Height);
            CheckLabels(*GameUI::Get<Game::UI::HUD::HUD>(), where + ", HUD");
            for (Korvel::UI::BaseWindow* window : GameUI::GetAll<Korvel::UI::BaseWindow>()) {
                if (dynamic_cast<Game::UI::HUD::HUD*>(window) != nullptr) {
                    continue;
                }
                const std::string what = where + ", " + std::string(window->TypeName());
                if (auto* end = dynamic_cast<Game::UI::Windows::SetCompleteWindow*>(window)) {
                    end->Show(Game::Balance::GameBalance::Instance()->MaxLevels);
                } else if (auto* tutorial = dynamic_cast<Game::UI::Windows::TutorialWindow*>(window)) {
                    tutorial->OpenWith(true, kEveryTopic);
                } else {
                    window->Open();
                }
                game.Step(kAnimationFrames);
                const int shown = CheckLabels(*window, what);
                // Containers that only hold what others put in them have no texts of their own.
                if (!window->GetGameObject().GetComponentsInChildren<Engine::TextLabel>(true).empty()) {
                    EXPECT_GT(shown, 0) << what << " shows no text";
                }
                // The tutorial's further pages, turned with its button as a player turns them.
                if (auto* tutorial = dynamic_cast<Game::UI::Windows::TutorialWindow*>(window)) {
                    int pages = 1;
                    for (; pages < kMostTutorialPages && TurnPage(game, *tutorial); ++pages) {
                        CheckLabels(*window, what + " page " + std::to_string(pages + 1));
                    }
                    EXPECT_EQ(pages, 2 + static_cast<int>(std::size(kEveryTopic)))
                        << what << ": every page seen";
                }
                window->Close();
                game.Step(kAnimationFrames);
            }
        }
    }
}

// The failed window with the line of each rule that loses a level, as the level flow opens it.
TEST_F(LayoutCheck, TheFailedWindowsCauseLineFitsInBothLanguages) {
    using Game::Model::LossCause;
    for (const ScreenSize size : kSizes) {
        Engine::Screen::SetSize(size.Width, size.Height);
        Testing::Harness game;
        ASSERT_TRUE(game.Load());
        for (const Language language : {Language::Ru, Language::En}) {
            Localization::ApplyLanguage(language);
            for (const LossCause::Rule rule :
                 {LossCause::Rule::LakeFilledEarly, LossCause::Rule::UnitsCollided}) {
                game.GameModel()->RestartLevel();
                game.Step();
                LossCause cause;
                cause.BrokenRule = rule;
                game.GameModel()->LoseLevel(cause);
                game.Step(kAnimationFrames);
                const auto& window = *GameUI::Get<Game::UI::Windows::LevelFailedWindow>();
                const std::string what = Engine::EnumToString(language) + " at " +
                                         std::to_string(size.Width) + "x" + std::to_string(size.Height) +
                                         ", the failed window's " + std::string(cause.Token());
                ASSERT_TRUE(window.IsOpened()) << what;
                // The title, the cause line and the button's caption.
                EXPECT_EQ(CheckLabels(window, what), 3) << what;
                GameUI::Get<Game::UI::Windows::LevelFailedWindow>()->Close();
                game.Step(kAnimationFrames);
            }
        }
    }
}

}  // namespace
