/*
 * Checks time texts against the game's own localization table, with 2 days, 3 hours, 4 minutes and
 * 5 seconds.
 */
#include <gtest/gtest.h>

#include "korvel/Localization/Localization.h"
#include "korvel/Tools/TimeAndValuesDrawer.h"
#include "tests/testing/Harness.h"

namespace {

using Korvel::Localization::Language;
using Korvel::Localization::Localization;
using Korvel::Tools::TimeAndValuesDrawer;

TEST(TimeTextsTest, TheGamesTableGivesTheUnitLettersInEachLanguage) {
    // Reset is static, so it is called at both ends to keep drawer state from passing between
    // tests in one process.
    TimeAndValuesDrawer::Reset();
    Testing::Harness game;
    ASSERT_TRUE(game.Load());
    constexpr float kTime = 2.0f * 86400.0f + 3.0f * 3600.0f + 4.0f * 60.0f + 5.0f;
    Localization::ApplyLanguage(Language::Ru);
    EXPECT_EQ(TimeAndValuesDrawer::GetTimeStr(kTime, 0, false), "2д 3ч 4м 5с");
    Localization::ApplyLanguage(Language::En);
    EXPECT_EQ(TimeAndValuesDrawer::GetTimeStr(kTime, 2, false), "2d 3h");
    TimeAndValuesDrawer::Reset();
}

}  // namespace
