/*
 * Checks how a duration in seconds is split into days, hours, minutes and seconds, and how that
 * split is written as text with localised unit letters. The split is tested alone first, then the
 * text in English, then the caching of the letters per language. Localization, TimeAndValuesDrawer
 * and the assets path are state shared by the whole process, so the fixture resets them around
 * each test and points the path at a temporary folder holding its own table.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/Platform/Application.h"
#include "engine/Resources/Resources.h"
#include "korvel/Localization/Localization.h"
#include "korvel/Localization/LocalizationsContainer.h"
#include "korvel/RegisterTypes.h"
#include "korvel/Tools/TimeAndValuesDrawer.h"
#include "korvel/Tools/TimeInfo.h"
#include "tests/testing/TempDir.h"

namespace {

using Korvel::Localization::Language;
using Korvel::Localization::Localization;
using Korvel::Localization::LocalizationsContainer;
using Korvel::Tools::TimeAndValuesDrawer;
using Korvel::Tools::TimeInfo;

constexpr float kMinute = 60.0f;
constexpr float kHour = 3600.0f;
constexpr float kDay = 86400.0f;

TEST(TimeInfoTest, SplitsWholeSecondsRoundedUp) {
    struct Case {
        float Seconds;
        int Days, Hours, Minutes, Rest;
    };
    // Rounding up comes before splitting, so 59.5 becomes 60 and carries into 1 minute 0 seconds.
    // Infinity ends at 2147483647 seconds: 24855 days take 2147472000, and the remaining 11647 are
    // 3 hours, 14 minutes and 7 seconds.
    const std::vector<Case> cases = {
        {0.0f, 0, 0, 0, 0},
        {0.2f, 0, 0, 0, 1},
        {59.0f, 0, 0, 0, 59},
        {59.5f, 0, 0, 1, 0},
        {kDay + kHour + kMinute + 1.0f, 1, 1, 1, 1},
        {3.0f * kDay + 23.0f * kHour + 59.0f * kMinute + 59.0f, 3, 23, 59, 59},
        // Beyond the 32-bit range of seconds, negative or not a number: the nearest end of the range.
        {-5.5f, 0, 0, 0, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 0},
        {std::numeric_limits<float>::infinity(), 24855, 3, 14, 7},
        {-std::numeric_limits<float>::infinity(), 0, 0, 0, 0},
    };
    for (const Case& test : cases) {
        const TimeInfo time = TimeAndValuesDrawer::GetTimeInfo(test.Seconds);
        EXPECT_EQ(time.Days(), test.Days) << test.Seconds;
        EXPECT_EQ(time.Hours(), test.Hours) << test.Seconds;
        EXPECT_EQ(time.Minutes(), test.Minutes) << test.Seconds;
        EXPECT_EQ(time.Seconds(), test.Rest) << test.Seconds;
    }
}

// Texts of the unit letters of their own, so the test sees when they are localised.
class TimeAndValuesDrawerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Korvel::RegisterTypes();
        Localization::Reset();
        TimeAndValuesDrawer::Reset();
        // Kept so that TearDown can put the path back for tests that run later in the same
        // process.
        _previousAssets = Engine::Application::AssetsPath();
        Engine::Application::SetAssetsPath(_folder.Path().string());
        WriteTable(R"({"Token": "dd", "Translations": ["д", "d"]},
                      {"Token": "hh", "Translations": ["ч", "h"]},
                      {"Token": "mm", "Translations": ["м", "m"]},
                      {"Token": "ss", "Translations": ["с", "s"]})");
    }
    // Cached letters, texts and loaded assets are all dropped, so that nothing read from this
    // test's folder reaches the next test.
    void TearDown() override {
        TimeAndValuesDrawer::Reset();
        Localization::Reset();
        Engine::Resources::UnloadAll();
        Engine::Application::SetAssetsPath(_previousAssets);
    }
    // Takes the bare entries, separated by commas, and wraps them into a whole container. In each
    // entry the first translation is Russian and the second English. The temporary stream closes
    // at the end of the statement, so the file is complete when this returns.
    void WriteTable(const std::string& entries) const {
        std::ofstream(_folder / "LocalizationsContainer.json")
            << R"({"$type": "LocalizationsContainer", "Localization": [)" << entries << "]}";
    }

    Testing::TempDir _folder;
    std::string _previousAssets;
};

TEST_F(TimeAndValuesDrawerTest, WritesTheLargestComponentsUpToTheLimitAndZerosOnlyWhenAsked) {
    Localization::ApplyLanguage(Language::En);
    struct Case {
        float Seconds;
        int MaxValues;
        bool PrintZeros;
        const char* Expected;
    };
    // A limit of 0 or less means no limit. Zeros are written only after the first component that
    // isn't zero, so an hour gives "1h 0m 0s" without "0d", and they count towards the limit: a
    // day limited to 2 gives "1d 0h". A duration of zero still gives "0s", so the text is never
    // empty.
    const std::vector<Case> cases = {
        {0.0f, 0, false, "0s"},
        {0.0f, 0, true, "0s"},
        {0.2f, 0, false, "1s"},
        {kDay + kHour + kMinute + 1.0f, 2, false, "1d 1h"},
        {kDay + kHour + kMinute + 1.0f, 1, false, "1d"},
        {kDay + kHour + kMinute + 1.0f, 3, false, "1d 1h 1m"},
        {kDay + kHour + kMinute + 1.0f, 0, false, "1d 1h 1m 1s"},
        {kDay + kHour + kMinute + 1.0f, -1, false, "1d 1h 1m 1s"},
        {kDay, 0, false, "1d"},
        {kDay, 0, true, "1d 0h 0m 0s"},
        {kDay, 2, true, "1d 0h"},
        {kHour, 0, false, "1h"},
        {kHour, 0, true, "1h 0m 0s"},
        {kHour, 1, true, "1h"},
        {kHour + 5.0f, 0, false, "1h 5s"},
        {2.0f * kMinute + 5.0f, 1, false, "2m"},
        {2.0f * kMinute, 0, true, "2m 0s"},
        {2.0f * kDay + 3.0f * kHour, 0, false, "2d 3h"},
        {-30.0f, 0, false, "0s"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(TimeAndValuesDrawer::GetTimeStr(test.Seconds, test.MaxValues, test.PrintZeros),
                  test.Expected)
            << test.Seconds << " s, at most " << test.MaxValues << (test.PrintZeros ? ", zeros" : "");
    }
}

TEST_F(TimeAndValuesDrawerTest, WritesAGivenSplitAsItIs) {
    Localization::ApplyLanguage(Language::En);
    TimeInfo time(kHour);
    time.SetMinutes(0);
    time.SetSeconds(30);
    EXPECT_EQ(TimeAndValuesDrawer::GetTimeStr(time, 0, true), "1h 0m 30s");
    // Minutes above 59 aren't carried into hours, because a split passed in directly is written
    // without being normalised.
    time.SetMinutes(75);
    EXPECT_EQ(TimeAndValuesDrawer::GetTimeStr(time, 0, false), "1h 75m 30s");
}

TEST_F(TimeAndValuesDrawerTest, LocalisesTheUnitsOncePerLanguage) {
    Localization::ApplyLanguage(Language::Ru);
    EXPECT_EQ(TimeAndValuesDrawer::GetTimeStr(kDay + 2.0f * kHour, 0, false), "1д 2ч");
    Localization::ApplyLanguage(Language::En);
    EXPECT_EQ(TimeAndValuesDrawer::GetTimeStr(3.0f * kMinute + 4.0f, 0, false), "3m 4s");

    // New texts in the same language: the letters already localised for it stay.
    LocalizationsContainer::Instance()->Localization[0].Translations[1] = "D";
    Localization::ApplyLanguage(Language::En);
    // Proves that the new text has reached Localization; otherwise the old letter below could come
    // from a stale table and not from the drawer's own cache.
    ASSERT_EQ(Localization::Localized("dd"), "D");
    EXPECT_EQ(TimeAndValuesDrawer::GetTimeStr(kDay, 0, false), "1d");
    // A change of language localises them again.
    Localization::ApplyLanguage(Language::Ru);
    EXPECT_EQ(TimeAndValuesDrawer::GetTimeStr(kDay, 0, false), "1д");
    Localization::ApplyLanguage(Language::En);
    EXPECT_EQ(TimeAndValuesDrawer::GetTimeStr(kDay, 0, false), "1D");
}

TEST_F(TimeAndValuesDrawerTest, KeepsTheBuiltInLettersWhereTheTableHasNoText) {
    // Before any language is applied there are no texts at all.
    EXPECT_EQ(TimeAndValuesDrawer::GetTimeStr(kHour + 1.0f, 0, false), "1h 1s");
    // The texts arriving later, in the language that was current all along, are still taken up.
    Localization::ApplyLanguage(Language::Ru);
    EXPECT_EQ(TimeAndValuesDrawer::GetTimeStr(kHour + 1.0f, 0, false), "1ч 1с");

    WriteTable(R"({"Token": "dd", "Translations": ["д", "d"]})");
    // Both resets are needed: unloading makes the rewritten table be read, and resetting the
    // drawer drops the Russian letters, which would otherwise stay because the language is the
    // same.
    Engine::Resources::UnloadAll();
    TimeAndValuesDrawer::Reset();
    Localization::ApplyLanguage(Language::Ru);
    // The table now holds only "dd", so the day letter is Russian while the hour falls back to the
    // built-in one.
    EXPECT_EQ(TimeAndValuesDrawer::GetTimeStr(kDay + kHour, 0, false), "1д 1h");
}

}  // namespace
