/*
 * Checks how GameSave::CopyFrom merges stored parameters and progresses into lists a game already
 * holds. Entries are matched by type: a match is updated in place, so its address, subscribers and
 * target object survive, while a type without a match is appended. The parameter tests build both
 * lists from small rows and compare them as text, which covers order, value and level together.
 * The progress tests compare addresses too, since a shared or replaced object would otherwise go
 * unnoticed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Core/EnumInfo.h"
#include "game/Model/Numbers/BigNumber.h"
#include "game/Model/Numbers/GameParam.h"
#include "game/Model/Numbers/GameProgress.h"
#include "game/Saves/GameSave.h"

namespace Game::Saves {
namespace {

using Enums::GameParamType;
using Model::Numbers::BigNumber;
using Model::Numbers::GameParam;
using Model::Numbers::GameProgress;
using Model::Numbers::Progress;

struct P {
    GameParamType Type;
    double Value;
    int Level;
};

// Makes new GameParam objects on each call, in row order, repeated types included. A merge changes
// its destination in place, so objects shared between lists would let one comparison spoil
// another.
std::vector<std::shared_ptr<GameParam>> Params(const std::vector<P>& rows) {
    std::vector<std::shared_ptr<GameParam>> params;
    for (const P& row : rows) {
        auto param = std::make_shared<GameParam>(row.Type, row.Value);
        param->SetLevel(row.Level);
        params.push_back(param);
    }
    return params;
}

// std::to_string prints six decimals, so 1.00005 reads 1.000050 and differs from 1.000000. A
// coarser text would hide the cases around the 1e-4 threshold.
std::string Describe(const std::vector<std::shared_ptr<GameParam>>& params) {
    std::string text;
    for (const auto& param : params) {
        text += Engine::EnumToString(param->Type()) + "=" + std::to_string(param->Value()) + "@" +
                std::to_string(param->Level()) + " ";
    }
    return text;
}

TEST(GameSaveMerge, ParametersMergeByTypeInSourceOrder) {
    using T = GameParamType;
    struct Case {
        const char* Name;
        std::vector<P> Destination;
        std::vector<P> Source;
        std::vector<P> Expected;
    };
    // For the type stored twice, Soft 1 at level 1 is appended first, then Soft 2 at level 3 finds
    // that new entry and updates it, leaving one Soft.
    const std::vector<Case> cases = {
        {"a type the destination lacks is appended",
         {{T::Soft, 1, 1}},
         {{T::Timer, 5, 2}},
         {{T::Soft, 1, 1}, {T::Timer, 5, 2}}},
        {"a type the source lacks stays",
         {{T::Soft, 1, 1}, {T::Timer, 2, 1}},
         {{T::Timer, 3, 4}},
         {{T::Soft, 1, 1}, {T::Timer, 3, 4}}},
        {"a change below 1e-4 is not taken", {{T::Soft, 1, 1}}, {{T::Soft, 1.00005, 1}}, {{T::Soft, 1, 1}}},
        {"a change of 2e-4 is taken", {{T::Soft, 1, 1}}, {{T::Soft, 1.0002, 1}}, {{T::Soft, 1.0002, 1}}},
        {"only the first of a type takes the value",
         {{T::Soft, 1, 1}, {T::Soft, 2, 1}},
         {{T::Soft, 9, 1}},
         {{T::Soft, 9, 1}, {T::Soft, 2, 1}}},
        {"a type stored twice lands on one parameter",
         {},
         {{T::Soft, 1, 1}, {T::Soft, 2, 3}},
         {{T::Soft, 2, 3}}},
        {"an empty source changes nothing", {{T::SessionN, 4, 2}}, {}, {{T::SessionN, 4, 2}}},
    };
    for (const Case& c : cases) {
        auto destination = Params(c.Destination);
        GameSave::CopyFrom(destination, Params(c.Source));
        EXPECT_EQ(Describe(destination), Describe(Params(c.Expected))) << c.Name;
    }
}

TEST(GameSaveMerge, AParameterHearsALevelChangeOnlyWhenTheLevelDiffers) {
    auto destination = Params({{GameParamType::Soft, 1, 2}, {GameParamType::Timer, 1, 2}});
    int softChanges = 0;
    int timerChanges = 0;
    // Subscribed after Params has set the starting levels, so only the merge is counted. If the
    // merge replaced these objects, both counters would stay at 0.
    destination[0]->LevelChanged.Subscribe([&] { ++softChanges; });
    destination[1]->LevelChanged.Subscribe([&] { ++timerChanges; });
    // Soft changes its value from 1 to 5 but keeps level 2, so it stays silent; Timer keeps its
    // value and goes from level 2 to 3, which is one event.
    GameSave::CopyFrom(destination, Params({{GameParamType::Soft, 5, 2}, {GameParamType::Timer, 1, 3}}));
    EXPECT_EQ(softChanges, 0);
    EXPECT_EQ(timerChanges, 1);
}

TEST(GameSaveMerge, AMissingProgressIsAppendedWithTheStoredTargetAndLoop) {
    auto stored =
        std::make_shared<GameProgress>(GameParamType::Timer, std::make_shared<BigNumber>(8.0), true);
    stored->SetValue(2, false);
    stored->Pause();
    std::vector<std::shared_ptr<GameProgress>> destination;
    GameSave::CopyFrom(destination, {stored});
    ASSERT_EQ(destination.size(), 1u);
    const GameProgress& merged = *destination[0];
    EXPECT_NE(&merged, stored.get());
    // With a shared target, a later change to the game's progress would also change the stored
    // one.
    EXPECT_NE(merged.Target(), stored->Target()) << "a target of its own";
    EXPECT_EQ(merged.Type(), GameParamType::Timer);
    EXPECT_EQ(merged.TargetValue(), 8.0);
    EXPECT_EQ(merged.CurrentValue(), 2.0);
    EXPECT_TRUE(merged.Looped());
    EXPECT_TRUE(merged.IsPaused());
}

TEST(GameSaveMerge, AnExistingProgressTakesTheStoredStateAndOthersStay) {
    // Held separately so the test can tell an updated target from a replaced one: after a
    // replacement this object would still read 5.
    auto liveTarget = std::make_shared<BigNumber>(5.0);
    auto timer = std::make_shared<GameProgress>(GameParamType::Timer, liveTarget, false);
    auto level =
        std::make_shared<GameProgress>(GameParamType::LevelProgress, std::make_shared<BigNumber>(3.0), false);
    level->Change(1, true);
    std::vector<std::shared_ptr<GameProgress>> destination = {timer, level};

    auto stored =
        std::make_shared<GameProgress>(GameParamType::Timer, std::make_shared<BigNumber>(6.0), true);
    stored->SetValue(4, false);
    GameSave::CopyFrom(destination, {stored});

    ASSERT_EQ(destination.size(), 2u);
    EXPECT_EQ(destination[0], timer);
    EXPECT_EQ(liveTarget->Value(), 6.0) << "the live target object itself takes the stored value";
    EXPECT_EQ(timer->CurrentValue(), 4.0);
    EXPECT_TRUE(timer->Looped());
    EXPECT_EQ(timer->GetState(), Progress::State::Active);
    EXPECT_EQ(level->CurrentValue(), 1.0);
    EXPECT_EQ(level->TargetValue(), 3.0);
}

}  // namespace
}  // namespace Game::Saves
