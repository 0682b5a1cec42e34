/*
 * Checks how tokens become texts in the current language, how values fill placeholders, and how a
 * sheet is tidied on import. Most tests write a table into a temporary folder that stands in for
 * the assets path and then apply a language, so the table must be written first. The language, the
 * loaded resources and the assets path are shared by the whole process, hence the resets around
 * each test. The import tests need no file: they fill a container in memory and call its tidying
 * step directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Resources/Resources.h"
#include "korvel/Localization/Localization.h"
#include "korvel/Localization/LocalizationsContainer.h"
#include "korvel/RegisterTypes.h"
#include "tests/korvel/TestEnums.h"
#include "tests/testing/TempDir.h"

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Korvel::Localization::Language;
using Korvel::Localization::Localization;
using Korvel::Localization::LocalizationData;
using Korvel::Localization::LocalizationsContainer;

class LocalizationTest : public ::testing::Test {
  protected:
    // Reset clears what an earlier test left in the static state. The old assets path is saved
    // before it is replaced, as TearDown has to put it back for whatever runs next.
    void SetUp() override {
        Korvel::RegisterTypes();
        Localization::Reset();
        _previousAssets = Engine::Application::AssetsPath();
        Engine::Application::SetAssetsPath(_folder.Path().string());
    }

    // Every table here has the same file name, so loaded resources are dropped to keep one test's
    // table from being taken for the next one's.
    void TearDown() override {
        Localization::Reset();
        Engine::Resources::UnloadAll();
        Engine::Application::SetAssetsPath(_previousAssets);
    }

    // The table file, one entry per {token, Russian, English}.
    void WriteTable(const std::string& entries) const {
        // The stream is a temporary: it closes at the end of this statement, so the file is
        // complete before a language is applied. The entries go inside a JSON array, so they need
        // commas between them but none after the last.
        std::ofstream(_folder / "LocalizationsContainer.json")
            << R"({"$type": "LocalizationsContainer", "Localization": [)" << entries << "]}";
    }

    // A new fixture object is made for each test, so each one starts with a folder of its own and
    // no table in it.
    Testing::TempDir _folder;
    std::string _previousAssets;
};

// The position in Translations selects the language: Russian first, then English. "##" marks a
// place for a value. The last two rows are there for the fallbacks: "empty" is blank in both
// languages, "untranslated" only in English.
constexpr const char* kTable = R"(
    {"Token": "music", "Translations": ["Музыка", "Music"]},
    {"Token": "ads_ended", "Translations": ["Видео закончились", "No more videos"]},
    {"Token": "level", "Translations": ["Уровень ##", "Level ##"]},
    {"Token": "of", "Translations": ["## из ##", "## of ##"]},
    {"Token": "red_desc", "Translations": ["Красный цвет", "The colour red"]},
    {"Token": "empty", "Translations": ["", ""]},
    {"Token": "untranslated", "Translations": ["Только по-русски", ""]})";

TEST_F(LocalizationTest, BeforeAnyLanguageIsAppliedEveryTokenShowsItselfWithItsValues) {
    WriteTable(kTable);
    // Ru is the language reported from the start, yet its texts are not in use: "music" below does
    // not become "Музыка" although the table has it.
    EXPECT_EQ(Localization::CurrentLanguage(), Language::Ru);
    EXPECT_EQ(Localization::Localized("music"), "music");
    // Filling works on whatever text was chosen, here the token itself.
    EXPECT_EQ(Localization::Localized("Got ## coins", 5), "Got 5 coins");
}

TEST_F(LocalizationTest, LooksTokensUpInAnyCaseAndGivesUnknownTokensBackAsTheyCame) {
    WriteTable(kTable);
    Localization::ApplyLanguage(Language::En);
    EXPECT_EQ(Localization::Localized("music"), "Music");
    EXPECT_EQ(Localization::Localized("Ads_Ended"), "No more videos");
    // The unknown token keeps its capitals: lower-casing serves the search and does not leak into
    // the result.
    EXPECT_EQ(Localization::Localized("No_Such_Token"), "No_Such_Token");
    // An empty text shows the token, also for the one token whose texts are meant to be blank.
    EXPECT_EQ(Localization::Localized("untranslated"), "untranslated");
    EXPECT_EQ(Localization::Localized("empty"), "empty");
    // The container does return the blank text; it is Localized that puts the token in its place.
    EXPECT_EQ(LocalizationsContainer::Get("empty", Language::En), "");

    Localization::ApplyLanguage(Language::Ru);
    EXPECT_EQ(Localization::Localized("MUSIC"), "Музыка");
    EXPECT_EQ(Localization::Localized("untranslated"), "Только по-русски");
}

// Token may also be a plain text without an entry, in which case its own placeholders are filled.
struct FillCase {
    const char* Token;
    std::vector<std::string> Values;
    const char* Expected;
};

TEST_F(LocalizationTest, FillsEachPlaceholderWithTheNextValue) {
    WriteTable(kTable);
    Localization::ApplyLanguage(Language::En);
    // Each value replaces the first "##" of the text as it stands by then. For {"x##", "y"}, "##
    // of ##" becomes "x## of ##", and "y" then goes into the mark that "x##" brought along, giving
    // "xy of ##".
    const std::vector<FillCase> cases = {
        {"level", {"3"}, "Level 3"},
        {"level", {"3", "4"}, "Level 3"},  // surplus values are dropped
        {"of", {"1"}, "1 of ##"},          // surplus placeholders stay
        {"of", {"1", "2"}, "1 of 2"},
        {"of", {"x##", "y"}, "xy of ##"},  // a value's own "##" is filled by the next value
        {"of", {}, "## of ##"},
        {"no ## token ##", {"a", "b"}, "no a token b"},
    };
    for (const FillCase& c : cases) {
        // Passes the values as one vector; the next test passes them as separate arguments of
        // mixed types.
        EXPECT_EQ(Localization::Localized(c.Token, c.Values), c.Expected) << c.Token;
    }
}

TEST_F(LocalizationTest, WritesValuesOfAnyKindAsTheirText) {
    WriteTable(kTable);
    Localization::ApplyLanguage(Language::En);
    // The token has no entry, so it serves as the text. The float prints as 2.5 without trailing
    // zeros, and the enum value prints as its name.
    EXPECT_EQ(Localization::Localized("## ## ## ##", 3, 2.5f, std::string("s"), Language::En), "3 2.5 s En");
    EXPECT_EQ(Localization::Localized("of", 7, 10), "7 of 10");
}

TEST_F(LocalizationTest, LooksEnumValuesAndDescriptionsUpByName) {
    WriteTable(kTable);
    Localization::ApplyLanguage(Language::En);
    // The token is the value's name plus "_desc", with the capital kept. It still finds the
    // table's "red_desc" because Localized ignores case.
    EXPECT_EQ(Localization::ToDescriptionToken(KorvelTests::Colour::Red), "Red_desc");
    EXPECT_EQ(Localization::LocalizedDescription(KorvelTests::Colour::Red), "The colour red");
    // The string form adds the suffix too, so callers pass the bare name.
    EXPECT_EQ(Localization::LocalizedDescription("red"), "The colour red");
    EXPECT_EQ(Localization::Localized(KorvelTests::Colour::Red), "Red");  // no entry: the name itself
}

TEST_F(LocalizationTest, AppliesALanguageAndThenTellsItsListeners) {
    WriteTable(kTable);
    std::vector<std::string> heard;
    // The listener looks a text up while the event is being raised, so what it hears proves that
    // the new language is already in force by then.
    Localization::LanguageChangedEvent.Subscribe([&] { heard.push_back(Localization::Localized("music")); });

    Localization::ApplyLanguage(Language::En);
    Localization::ApplyLanguage(Language::Ru);
    EXPECT_EQ(heard, (std::vector<std::string>{"Music", "Музыка"}));
    EXPECT_EQ(Localization::CurrentLanguage(), Language::Ru);
}

TEST_F(LocalizationTest, RefusesALanguageWithoutTextsAndChangesNothing) {
    WriteTable(kTable);
    // A language other than the initial Ru is applied first, so a refusal that fell back to the
    // default would show.
    Localization::ApplyLanguage(Language::En);
    int changes = 0;
    // Subscribed after the valid change, so the counter sees only the refused calls.
    Localization::LanguageChangedEvent.Subscribe([&] { ++changes; });

    LogCapture log;
    Localization::ApplyLanguage(Language::None);
    // A value outside the enum's texts is turned down like None: one error each, two in all.
    Localization::ApplyLanguage(static_cast<Language>(7));
    EXPECT_EQ(log.Count(LogLevel::Error, "Cannot apply the language"), 2);
    EXPECT_EQ(Localization::CurrentLanguage(), Language::En);
    EXPECT_EQ(Localization::Localized("music"), "Music");
    EXPECT_EQ(changes, 0);
}

TEST_F(LocalizationTest, TheFirstEntryOfATokenWinsAndEveryLaterOneIsReported) {
    WriteTable(R"(
        {"Token": "hello", "Translations": ["Привет", "Hello"]},
        {"Token": "hello", "Translations": ["Здравствуйте", "Good day"]},
        {"Token": "hello", "Translations": ["Салют", "Hi"]})");
    LogCapture log;
    Localization::ApplyLanguage(Language::En);
    EXPECT_EQ(Localization::Localized("hello"), "Hello");
    // The first entry wins as a whole, including for a language that is not the current one.
    EXPECT_EQ(LocalizationsContainer::Get("hello", Language::Ru), "Привет");
    // Three entries make two warnings, one per repeat. Fatal, because the next line reads the
    // first log entry.
    ASSERT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(log.Entries()[0].Message, "\"hello\" token already exists in localization");
}

TEST_F(LocalizationTest, AnEntryWithoutTheLanguagesTextShowsItsTokenWithAWarning) {
    WriteTable(R"(
        {"Token": "half", "Translations": ["Половина"]},
        {"Token": "half", "Translations": ["Вторая", "Second"]},
        {"Token": "bare"})");
    LogCapture log;
    Localization::ApplyLanguage(Language::En);
    EXPECT_EQ(Localization::Localized("half"), "half");  // the broken first entry still wins
    // An entry with no Translations at all behaves like one whose list is too short.
    EXPECT_EQ(Localization::Localized("bare"), "bare");
    EXPECT_EQ(LocalizationsContainer::Get("half", Language::En), "half");
    // One warning, although "half" was asked for twice above.
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"half\" token has no En text in localization"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"bare\" token has no En text in localization"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"half\" token already exists in localization"), 1);
}

TEST_F(LocalizationTest, WithoutTheTableEveryTokenShowsItself) {
    LogCapture log;
    Localization::ApplyLanguage(Language::En);
    EXPECT_EQ(log.Count(LogLevel::Error, "LocalizationsContainer"), 1);
    // A missing table is no reason to refuse: the language changes all the same, unlike with a
    // language that has no texts.
    EXPECT_EQ(Localization::CurrentLanguage(), Language::En);
    EXPECT_EQ(Localization::Localized("music"), "music");
    EXPECT_EQ(LocalizationsContainer::Get("music", Language::En), "music");
}

TEST_F(LocalizationTest, GetMatchesTokensExactly) {
    // No language is applied in this test: Get reads the table by itself and takes the language as
    // an argument.
    WriteTable(kTable);
    EXPECT_EQ(LocalizationsContainer::Get("music", Language::Ru), "Музыка");
    // Here case matters. Ignoring it is the work of Localized, so direct callers must pass the
    // token as the table spells it.
    EXPECT_EQ(LocalizationsContainer::Get("Music", Language::Ru), "Music");
    EXPECT_EQ(LocalizationsContainer::Get("music", Language::None), "music");
}

// The import's tidying of a freshly read sheet.
class OnParsedTest : public ::testing::Test {
  protected:
    static LocalizationData Entry(std::string token, std::vector<std::string> translations) {
        return {std::move(token), std::move(translations)};
    }
};

TEST_F(OnParsedTest, LowerCasesTokensAndFillsMissingTextsWithTheToken) {
    LocalizationsContainer container;
    // The four shapes a row can have with two languages: a blank text, one text too few, none, and
    // one too many.
    container.Localization = {Entry("Begin", {"Начало", ""}), Entry("Short", {"Коротко"}), Entry("Bare", {}),
                              Entry("Long", {"a", "b", "c"})};
    container.OnParsed();
    const auto& table = container.Localization;
    EXPECT_EQ(table[0].Token, "begin");
    // The filler is the token after lower-casing, "begin" and not "Begin", so tokens are lowered
    // before the gaps are filled.
    EXPECT_EQ(table[0].Translations, (std::vector<std::string>{"Начало", "begin"}));
    EXPECT_EQ(table[1].Translations, (std::vector<std::string>{"Коротко", "short"}));
    EXPECT_EQ(table[2].Translations, (std::vector<std::string>{"bare", "bare"}));
    EXPECT_EQ(table[3].Translations, (std::vector<std::string>{"a", "b", "c"}));  // never shortened
}

TEST_F(OnParsedTest, KeepsTheTextsOfTheTokenEmptyBlank) {
    LocalizationsContainer container;
    container.Localization = {Entry("Empty", {})};
    container.OnParsed();
    EXPECT_EQ(container.Localization[0].Token, "empty");
    // The list still grows to two texts, but they stay blank where another token would have been
    // copied in. The capital in "Empty" does not defeat the exception.
    EXPECT_EQ(container.Localization[0].Translations, (std::vector<std::string>{"", ""}));
}

TEST_F(OnParsedTest, ReportsTokensThatDifferOnlyInCaseAndLeavesTheDuplicateAsItIs) {
    LocalizationsContainer container;
    // The two collide only once "Hello" has been lowered.
    container.Localization = {Entry("Hello", {"Привет", "Hello"}), Entry("hello", {""})};
    LogCapture log;
    container.OnParsed();
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Entries()[0].Message, "\"hello\" token already exists in localization");
    ASSERT_EQ(container.Localization.size(), 2u);
    EXPECT_EQ(container.Localization[1].Token, "hello");
    // The duplicate stays in the list, but it is neither padded to two texts nor filled with its
    // token.
    EXPECT_EQ(container.Localization[1].Translations, (std::vector<std::string>{""}));
}

}  // namespace
