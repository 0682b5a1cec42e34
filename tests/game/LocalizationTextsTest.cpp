/*
 * Checks the game's texts at two levels: the container's tidying step on a small made-up table,
 * and the shipped table as the running game loads it. OnParsed merges the extra lists, lowers the
 * tokens and fills empty translations, and the tests on the shipped table rely on those rules to
 * spot missing texts. The language request and the loaded localization are static state that
 * outlives a Harness, so the fixture clears both after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Resources/Resources.h"
#include "game/Enums/GameEvents.h"
#include "game/Enums/GameParamType.h"
#include "game/Tools/GameLocalization.h"
#include "game/Tools/LocalizationsContainer.h"
#include "korvel/Localization/Localization.h"
#include "korvel/Localization/StartLanguage.h"
#include "korvel/Localization/Token.h"
#include "tests/testing/Harness.h"

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Game::Enums::GameParamType;
using Game::Tools::GameLocalization;
using Korvel::Localization::Language;
using Korvel::Localization::Localization;
using Korvel::Localization::LocalizationData;
using Korvel::Localization::StartLanguage;

// Every token the game's screens, messages and timers ask for.
const std::vector<std::string> kTokensTheGameShows = {
    "setting",         "music",        "sound",         "vibration", "language", "rate_title", "rate_text",
    "rate_stars_text", "rate_button",  "ads_ended",     "dd",        "hh",       "mm",         "ss",
    "param_soft",      "level_number", "language_name",
};

TEST(GameLocalizationsContainerTest, MergesExperienceAndTutorialTextsIntoTheTableAndTidiesThem) {
    Game::Tools::LocalizationsContainer container;
    container.Localization = {{"Music", {"Музыка", "Music"}}};
    container.Exp = {{"Exp_Gained", {"Опыт", ""}}, {"music", {"Дубль", "Double"}}};
    container.Tutorial = {{"Tutorial_Swipe", {"Проведите", "Swipe"}}};
    // Set up before OnParsed, so that the warning about the duplicate is caught.
    LogCapture log;
    container.OnParsed();

    std::vector<std::string> tokens;
    for (const LocalizationData& entry : container.Localization) {
        tokens.push_back(entry.Token);
    }
    // The table's own entries come first, then Exp, then Tutorial, all with lower-case tokens. The
    // second "music" is reported but stays in the list.
    EXPECT_EQ(tokens, (std::vector<std::string>{"music", "exp_gained", "music", "tutorial_swipe"}));
    // The empty English text is replaced by the entry's own token in lower case, so a missing
    // translation can be recognised by a text equal to its token.
    EXPECT_EQ(container.Localization[1].Translations, (std::vector<std::string>{"Опыт", "exp_gained"}));
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"music\" token already exists in localization"), 1);
}

TEST(GameLocalizationTest, BuildsTokensFromTheGamesEnums) {
    // A parameter gets the prefix "param_" while an event gives its bare name. Both keep the
    // enum's spelling, whereas the table holds the lower-case form, such as "param_soft".
    EXPECT_EQ(GameLocalization::GetToken(GameParamType::Soft), "param_Soft");
    EXPECT_EQ(GameLocalization::GetToken(Game::GameEvents::LevelStart), "LevelStart");
}

// The real game, its shipped table and the language it starts in.
class ShippedTextsTest : public ::testing::Test {
  protected:
    // Without this the language asked for in one test would carry over into the next.
    void TearDown() override {
        StartLanguage::Request(Language::None);
        Localization::Reset();
    }

    // Loads the game in `language` and runs it until loading has finished.
    static void LoadIn(Testing::Harness& game, Language language) {
        // The request has to come before the frames in which the game loads and picks its
        // language.
        StartLanguage::Request(language);
        game.Step(12);
    }
};

TEST_F(ShippedTextsTest, TheGameStartsInTheLanguageAskedFor) {
    {
        // The inner block ends the English game before the Russian one is built, so the second
        // start shows that no English text is left behind.
        Testing::Harness game;
        StartLanguage::Request(Language::En);
        game.Step();  // the loader's first frame, in which the loading window opens
        EXPECT_EQ(Localization::Localized("loading"), "Loading…");
        // Together with the first frame this makes the 12 frames that LoadIn also plays.
        game.Step(11);
        EXPECT_EQ(Localization::CurrentLanguage(), Language::En);
        EXPECT_EQ(Localization::Localized("music"), "Music");
        EXPECT_EQ(GameLocalization::Localized(GameParamType::Soft), "Coins");
    }
    Testing::Harness game;
    LoadIn(game, Language::Ru);
    EXPECT_EQ(Localization::CurrentLanguage(), Language::Ru);
    EXPECT_EQ(Localization::Localized("music"), "Музыка");
}

TEST_F(ShippedTextsTest, EveryTokenTheGameShowsHasARealTextInEachLanguage) {
    Testing::Harness game;
    LogCapture log;
    const auto* table = Korvel::Localization::LocalizationsContainer::Instance();
    ASSERT_NE(table, nullptr);
    for (const Language language : {Language::Ru, Language::En}) {
        const auto texts = Korvel::Localization::LocalizationsContainer::GetDictionary(language);
        for (const std::string& token : kTokensTheGameShows) {
            const auto found = texts.find(token);
            // An ASSERT, because the lines below read through the iterator.
            ASSERT_NE(found, texts.end()) << token;
            EXPECT_FALSE(found->second.empty()) << token;
            // OnParsed puts the token in place of an empty translation, so the check for empty
            // text alone would miss it.
            EXPECT_NE(found->second, token) << token << " is not translated";
        }
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "no duplicated or broken entries";
}

TEST_F(ShippedTextsTest, TheTableIsStoredAsTheImportLeavesIt) {
    Testing::Harness game;
    const auto* table = Korvel::Localization::LocalizationsContainer::Instance();
    ASSERT_NE(table, nullptr);
    Game::Tools::LocalizationsContainer tidied;
    // Works on a copy, so the shared table is not changed. Exp and Tutorial stay empty, so nothing
    // is merged and OnParsed can only tidy; a table that is already tidy comes out the same.
    tidied.Localization = table->Localization;
    tidied.OnParsed();
    for (std::size_t i = 0; i < table->Localization.size(); ++i) {
        EXPECT_EQ(table->Localization[i].Token, tidied.Localization[i].Token);
        EXPECT_EQ(table->Localization[i].Translations, tidied.Localization[i].Translations)
            << table->Localization[i].Token;
    }
}

TEST_F(ShippedTextsTest, NoTextReadsAsAnotherToken) {
    // A button's SetText looks its text up once more, so a text that spells another token would
    // show that token's text instead.
    Testing::Harness game;
    for (const Language language : {Language::Ru, Language::En}) {
        const auto texts = Korvel::Localization::LocalizationsContainer::GetDictionary(language);
        for (const auto& [token, text] : texts) {
            const auto other = texts.find(Korvel::Localization::ToLowerToken(text));
            if (other != texts.end()) {
                // A text may read as a token if that token shows the same text. "Music" becomes
                // "music", finds its own entry and gives "Music" again, so the second lookup does
                // no harm.
                EXPECT_EQ(other->second, text)
                    << token << ": \"" << text << "\" reads as the token " << other->first;
            }
        }
    }
}

}  // namespace
