#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "bench/AllocationCounter.h"
#include "bench/WinningSwipes.h"
#include "game/Enums/GameEvents.h"
#include "game/Model/GameModel.h"
#include "game/Model/LoaderModel.h"
#include "korvel/Model/BaseModel.h"
#include "korvel/Model/Models.h"
#include "tests/testing/Harness.h"

namespace {

using Korvel::Model::Models;

// Enough frames for any shipped level's win; after it, its window opens and the confetti flies.
constexpr int kFrameLimit = 60 * 60;
constexpr int kFramesAfterTheWin = 5 * 60;

// The allocations of the whole process while the game's models update, over a stretch of frames.
struct GameUpdates {
    std::uint64_t Allocations = 0;
    int AllocatingFrames = 0;
    int Frames = 0;
    std::uint64_t StartedAt = 0;
};

// Registered in the first place of the models' update order: the game's update starts.
class UpdateStarts final : public Korvel::Model::BaseModel {
  public:
    explicit UpdateStarts(GameUpdates& counted) : _counted(counted) {}
    void Update(float /*deltaTime*/) override { _counted.StartedAt = Bench::AllocationCount(); }

  private:
    GameUpdates& _counted;
};

// Registered in the last place: the game's update ends.
class UpdateEnds final : public Korvel::Model::BaseModel {
  public:
    explicit UpdateEnds(GameUpdates& counted) : _counted(counted) {}
    void Update(float /*deltaTime*/) override {
        const std::uint64_t made = Bench::AllocationCount() - _counted.StartedAt;
        _counted.Allocations += made;
        _counted.AllocatingFrames += made != 0 ? 1 : 0;
        ++_counted.Frames;
    }

  private:
    GameUpdates& _counted;
};

// One shipped level played as a new player of it meets it: loaded afresh (each case runs in a process
// of its own), won at the first attempt, its window opening; then played again from the restart
// and won again.
//
// What is counted is the game's own update in each frame: every model, in order (map, houses, units,
// roads, effects, the level flow and its analytics), with the tweens and timers they start and the
// saving they do. The UI's part of the frame (its buttons, windows, texts and pointer events, run
// by the canvas outside the models) still allocates while it is being made allocation-free, so the
// frame as a whole is not counted here.
class PlayAllocationTest : public ::testing::TestWithParam<std::int32_t> {
  protected:
    // Puts the probes around the models' update: the loader, which has finished, gives its first
    // place to the start and goes after the game's models, the end last.
    void CountGameUpdates() {
        const std::shared_ptr<Game::Model::LoaderModel> loader =
            Models::Remove(Models::Get<Game::Model::LoaderModel>());
        ASSERT_NE(loader, nullptr);
        Models::Add<UpdateStarts>(std::make_shared<UpdateStarts>(_counted));
        Models::Add<Game::Model::LoaderModel>(loader, false, false);
        Models::Add<UpdateEnds>(std::make_shared<UpdateEnds>(_counted));
    }

    // Plays the level's winning swipes until it has been won `wins` times in all; the frames are
    // counted into `stretch`.
    bool Win(std::int32_t level, int wins, GameUpdates& stretch) {
        const auto& swipes = Bench::WinningSwipes()[static_cast<std::size_t>(level - 1)];
        std::size_t nextSwipe = 0;
        _counted = {};
        const bool won = _game.StepUntil(
            [&] {
                if (_game.AtJunction() && nextSwipe < swipes.size()) {
                    _game.Swipe(swipes[nextSwipe++]);
                }
                return _game.Count(Game::GameEvents::LevelComplete) == wins;
            },
            kFrameLimit);
        stretch = _counted;
        return won;
    }

    GameUpdates WindowOpening() {
        _counted = {};
        _game.Step(kFramesAfterTheWin);
        return _counted;
    }

    Testing::Harness _game;
    GameUpdates _counted;
};

TEST_P(PlayAllocationTest, TheGamesUpdateAllocatesNothingFromTheFirstAttemptOn) {
    const std::int32_t level = GetParam();
    ASSERT_TRUE(_game.LoadAtLevel(level));
    CountGameUpdates();

    GameUpdates first;
    ASSERT_TRUE(Win(level, 1, first)) << "the first attempt was not won";
    const GameUpdates firstWindow = WindowOpening();
    _game.GameModel()->RestartLevel();
    _game.Step();  // the level's start, which may allocate
    GameUpdates second;
    ASSERT_TRUE(Win(level, 2, second)) << "the second attempt was not won";
    const GameUpdates secondWindow = WindowOpening();

    struct Stretch {
        const char* Name;
        const GameUpdates& Counted;
    };
    for (const Stretch& stretch :
         {Stretch{"the first attempt", first}, Stretch{"its window", firstWindow},
          Stretch{"the second attempt", second}, Stretch{"its window", secondWindow}}) {
        SCOPED_TRACE(stretch.Name);
        EXPECT_GT(stretch.Counted.Frames, 0) << "the game's update was not measured";
        EXPECT_EQ(stretch.Counted.Allocations, 0U)
            << "in " << stretch.Counted.AllocatingFrames << " of " << stretch.Counted.Frames << " frames";
    }
    EXPECT_EQ(firstWindow.Frames, kFramesAfterTheWin) << "every frame's update was measured";
}

// The whole frame, UI and tweens included, counted over the play itself: every frame of the first
// and the second attempt up to the one in which the level is won. That frame and the window's opening
// are left out: the win saves the game, whose save text grows into new room in the store, and a
// window's opening animation still makes its completion (and the rating window marks itself shown
// in the store).
class PlayFrameAllocationTest : public ::testing::TestWithParam<std::int32_t> {
  protected:
    // Plays the level's winning swipes, a frame at a time, until it has been won `wins` times in
    // all, counting every frame before the winning one.
    bool Win(std::int32_t level, int wins, GameUpdates& counted) {
        const auto& swipes = Bench::WinningSwipes()[static_cast<std::size_t>(level - 1)];
        std::size_t nextSwipe = 0;
        counted = {};
        for (int frame = 0; frame < kFrameLimit; ++frame) {
            if (_game.AtJunction() && nextSwipe < swipes.size()) {
                _game.Swipe(swipes[nextSwipe++]);
            }
            const std::uint64_t before = Bench::AllocationCount();
            _game.Step();
            const std::uint64_t made = Bench::AllocationCount() - before;
            if (_game.Count(Game::GameEvents::LevelComplete) == wins) {
                return true;
            }
            counted.Allocations += made;
            counted.AllocatingFrames += made != 0 ? 1 : 0;
            ++counted.Frames;
        }
        return false;
    }

    Testing::Harness _game;
};

TEST_P(PlayFrameAllocationTest, EveryFrameOfPlayAllocatesNothingFromTheFirstAttemptOn) {
    const std::int32_t level = GetParam();
    ASSERT_TRUE(_game.LoadAtLevel(level));

    GameUpdates first;
    ASSERT_TRUE(Win(level, 1, first)) << "the first attempt was not won";
    _game.Step(kFramesAfterTheWin);
    _game.GameModel()->RestartLevel();
    _game.Step();  // the level's start, which may allocate
    GameUpdates second;
    ASSERT_TRUE(Win(level, 2, second)) << "the second attempt was not won";

    for (const auto& [name, counted] :
         {std::pair<const char*, const GameUpdates&>{"the first attempt", first},
          std::pair<const char*, const GameUpdates&>{"the second attempt", second}}) {
        SCOPED_TRACE(name);
        EXPECT_GT(counted.Frames, 0) << "no frame of play was measured";
        EXPECT_EQ(counted.Allocations, 0U)
            << "in " << counted.AllocatingFrames << " of " << counted.Frames << " frames";
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, PlayAllocationTest, ::testing::Values(1, 5, 12, 17, 20));
INSTANTIATE_TEST_SUITE_P(ShippedLevels, PlayFrameAllocationTest, ::testing::Values(1, 5, 12, 17, 20));

}  // namespace
