#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Core/Log.h"
#include "engine/UI/RectTransform.h"
#include "game/Enums/GameEvents.h"
#include "game/Model/GameModel.h"
#include "game/Model/Numbers/GameProgress.h"
#include "game/Model/SwipeType.h"
#include "game/UI/HUD/HUD.h"
#include "game/UI/Windows/LevelFailedWindow.h"
#include "korvel/UI/BaseButton.h"
#include "korvel/UI/GameUI.h"
#include "tests/testing/Harness.h"
#include "tests/testing/TempDir.h"

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Game::GameEvents;

// The shipped game on a copy of its assets with one file damaged, played headless as a player would:
// what the sweep over every asset file (damaged_assets) found, kept as cases of its own.
class DamagedAssetsTest : public ::testing::Test {
  protected:
    DamagedAssetsTest() {
        std::filesystem::copy(Testing::Harness::ProjectAssets(), Assets(),
                              std::filesystem::copy_options::recursive);
    }
    std::filesystem::path Assets() const { return _folder / "assets"; }
    void Damage(const std::string& file, const std::string& bytes) const {
        std::ofstream(Assets() / file, std::ios::binary | std::ios::trunc) << bytes;
    }

    // Loses level 1 (right at its junction runs into the lake) and plays it again through the
    // level-failed window's button, `times` times.
    static void LoseAndPlayAgain(Testing::Harness& game, int times) {
        for (int i = 1; i <= times; ++i) {
            ASSERT_TRUE(game.WaitForJunction());
            game.Swipe(Game::Model::SwipeType::Right);
            ASSERT_TRUE(game.StepUntil([&] { return game.Count(GameEvents::LevelFail) >= i; }, 3600));
            auto* failed = Korvel::UI::GameUI::Get<Game::UI::Windows::LevelFailedWindow>();
            ASSERT_NE(failed, nullptr);
            game.Step(30);
            auto* again = failed->GetGameObject().GetComponentInChildren<Korvel::UI::BaseButton>();
            ASSERT_NE(again, nullptr);
            const auto corners = dynamic_cast<Engine::RectTransform&>(again->GetTransform()).WorldCorners();
            game.Click((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
            ASSERT_EQ(game.Count(GameEvents::LevelStart), i + 1) << "the level is played again";
        }
    }

    Testing::TempDir _folder;
};

// Without its HUD the game plays on; the missing screen is reported once, not at every level.
TEST_F(DamagedAssetsTest, AGameWithoutItsHudPlaysAndSaysSoOnce) {
    Damage("Templates/UI/HUD.json", "[1, \"two\"]");
    LogCapture log;
    {
        Testing::Harness game(Assets());
        ASSERT_TRUE(game.Load());
        EXPECT_EQ(Korvel::UI::GameUI::Get<Game::UI::HUD::HUD>(), nullptr);
        LoseAndPlayAgain(game, 3);
        EXPECT_EQ(game.GameModel()->LevelNumber(), 1);
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "HUD.json must hold a JSON object, found array"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "The UI has no HUD below its root or as a template"), 1);
}

// Without the bubble template the goals' rewards fly nowhere; that is said at the first, not at each.
TEST_F(DamagedAssetsTest, RewardsWithoutTheirBubbleTemplateAreReportedOnce) {
    Damage("Templates/UI/ResourceBubbleUI.json", "");
    LogCapture log;
    {
        Testing::Harness game(Assets());
        ASSERT_TRUE(game.Load());
        ASSERT_TRUE(game.WaitForJunction());
        game.Swipe(Game::Model::SwipeType::Forward);  // past the house on the hill into the lake
        ASSERT_TRUE(game.StepUntil([&] { return game.Count(GameEvents::LevelComplete) == 1; }, 3600));
        EXPECT_GE(game.GameModel()->LevelProgress()->CurrentValue(), 2.0) << "two goals, two rewards";
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "ResourceBubbleUI.json is not valid JSON"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "There is no ResourceBubbleUI template"), 1);
}

}  // namespace
