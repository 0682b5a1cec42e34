/*
 * Drives the loader model in two settings: inside the whole game, stepped one frame at a time
 * through the harness and compared with a table of states and progress, and alone, through direct
 * Update calls over an in-memory store. In both, the twelfth update after the start is enough to
 * reach Finished. The model registry and the current key-value store are shared by the process, so
 * the standalone test empties the one and puts the other back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Store/MemoryKeyValueStore.h"
#include "game/MainGame.h"
#include "game/Model/LoaderModel.h"
#include "korvel/Model/Models.h"
#include "tests/testing/Harness.h"

namespace {

using Game::Model::LoaderModel;
using Game::Model::LoaderState;

// What the loader must report after one Step. The loop steps once per row and never skips ahead to
// Frame, so rows have to be consecutive and begin at 1.
struct FrameExpectation {
    int Frame;
    LoaderState State;
    float Progress;
};

TEST(LoaderTest, WalksItsStagesFrameByFrameWithTheirWeights) {
    Engine::LogCapture log;
    Testing::Harness game;
    // Frame 1 starts MainGame (which starts the loader) and runs the loader's first step.
    const std::vector<FrameExpectation> timeline = {
        {1, LoaderState::InitializingComponents, 0.05f},
        {2, LoaderState::InitializingComponents, 0.0875f},
        {3, LoaderState::InitializingComponents, 0.125f},
        {4, LoaderState::InitializingComponents, 0.1625f},
        {5, LoaderState::InitializingComponents, 0.2f},
        {6, LoaderState::LoadingSave, 0.2f},
        {7, LoaderState::LoadingSave, 0.5f},
        {8, LoaderState::Finishing, 0.5f},
        {9, LoaderState::Finishing, 2.0f / 3.0f},
        {10, LoaderState::Finishing, 5.0f / 6.0f},
        {11, LoaderState::Finishing, 1.0f},
        {12, LoaderState::Finished, 1.0f},
        {13, LoaderState::Finished, 1.0f},
    };
    int loadedEvents = 0;
    for (const FrameExpectation& expected : timeline) {
        game.Step();
        const auto& loader = game.Main().Loader();
        ASSERT_NE(loader, nullptr);
        if (expected.Frame == 1) {
            // The loader exists only after the first Step, so this is the earliest point to
            // subscribe. Doing it in one frame only keeps the count at one per event; frame 13
            // then proves the event is not raised again.
            loader->LoadedEvent.Subscribe([&] { ++loadedEvents; });
        }
        EXPECT_EQ(loader->State(), expected.State) << "frame " << expected.Frame;
        EXPECT_NEAR(loader->Progress(), expected.Progress, 1e-6f) << "frame " << expected.Frame;
        EXPECT_EQ(loadedEvents, expected.Frame >= 12 ? 1 : 0) << "frame " << expected.Frame;
    }
    // The loop allows a small tolerance, but the end value must be exactly 1 and not a float sum
    // that stops just short.
    EXPECT_EQ(game.Main().Loader()->Progress(), 1.0f) << "exactly full";
    EXPECT_EQ(Engine::Time::TargetFrameRate(), 60);
    EXPECT_EQ(Engine::Time::VSyncCount(), 0);
    EXPECT_TRUE(log.Contains("Loading finished in 12 frames"));
}

TEST(LoaderTest, IsTheFirstRegisteredModelAndASecondStartChangesNothing) {
    Testing::Harness game;
    game.Step(3);
    auto loader = game.Main().Loader();
    EXPECT_EQ(Korvel::Model::Models::Get<LoaderModel>(), loader);
    const float progress = loader->Progress();
    // Three frames in, progress is 0.125, so a restart would show as a drop.
    loader->Start();
    EXPECT_EQ(loader->State(), LoaderState::InitializingComponents);
    EXPECT_EQ(loader->Progress(), progress);
}

TEST(LoaderTest, DoesNothingBeforeStartOrAfterFinishing) {
    Korvel::Model::Models::Clear();
    Engine::MemoryKeyValueStore store;
    // SetCurrent hands back the store it replaces. It must be restored before the test returns,
    // because `store` is a local.
    Engine::KeyValueStore* previous = Engine::KeyValueStore::SetCurrent(&store);
    Engine::LogCapture log;
    LoaderModel loader;
    loader.Update(0.1f);
    EXPECT_EQ(loader.State(), LoaderState::None);
    EXPECT_EQ(loader.Progress(), 0.0f);

    loader.Start();
    for (int frame = 0; frame < 12; ++frame) {
        loader.Update(0.1f);  // nobody listens: finishing must still work
    }
    EXPECT_EQ(loader.State(), LoaderState::Finished);
    loader.Update(0.1f);
    EXPECT_EQ(loader.State(), LoaderState::Finished);
    EXPECT_EQ(loader.Progress(), 1.0f);
    Korvel::Model::Models::Clear();
    Engine::KeyValueStore::SetCurrent(previous);
}

}  // namespace
