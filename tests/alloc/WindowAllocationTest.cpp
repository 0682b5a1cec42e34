#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "bench/AllocationCounter.h"
#include "bench/WinningSwipes.h"
#include "engine/Render/Camera.h"
#include "engine/Render/DrawList.h"
#include "engine/Render/SceneDrawListBuilder.h"
#include "engine/UI/CanvasDrawListBuilder.h"
#include "game/Enums/GameEvents.h"
#include "platform/sdl/SdlFont.h"
#include "tests/testing/Harness.h"

namespace {

// Enough frames for any shipped level's win.
constexpr int kFrameLimit = 60 * 60;
// The result window's appearance, its opening animation, the rate window over it and a few seconds
// of it at rest.
constexpr int kWindowFrames = 5 * 60;

// The picture's draw lists of each frame, as the desktop game builds them: the scene seen by the main
// camera, then the canvases, in the game's own font.
class PictureLists {
  public:
    // Builds this frame's lists; returns the allocations of the whole process while building them.
    std::uint64_t Build() {
        const std::uint64_t before = Bench::AllocationCount();
        const Engine::Camera* camera = Engine::Camera::Main();
        _list.Clear(camera != nullptr ? camera->BackgroundColor() : Engine::Color::Black());
        if (camera != nullptr) {
            _scene.Build(*camera, _list);
        }
        Engine::CanvasDrawListBuilder::Build(_list);
        return Bench::AllocationCount() - before;
    }

  private:
    Engine::SceneDrawListBuilder _scene;
    Engine::DrawList _list;
};

class WindowAllocationTest : public ::testing::TestWithParam<std::int32_t> {};

// A won level's result window appears, pops open with its texts and buttons, and stays: the labels
// were laid out and their glyphs made when the game loaded, so none of those frames' pictures
// allocates anywhere in the process, the frame the window first appears in included.
TEST_P(WindowAllocationTest, TheWinWindowsFramesDrawWithoutAllocating) {
    const std::int32_t level = GetParam();
    const std::unique_ptr<Platform::SdlFont> font = Platform::SdlFont::OpenForGame("");
    ASSERT_NE(font, nullptr) << "the window's texts are drawn in the game's font";
    font->Install();
    Testing::Harness game;
    ASSERT_TRUE(game.LoadAtLevel(level));
    PictureLists picture;
    const auto& swipes = Bench::WinningSwipes()[static_cast<std::size_t>(level - 1)];
    std::size_t nextSwipe = 0;
    ASSERT_TRUE(game.StepUntil(
        [&] {
            picture.Build();
            if (game.AtJunction() && nextSwipe < swipes.size()) {
                game.Swipe(swipes[nextSwipe++]);
            }
            return game.Count(Game::GameEvents::LevelComplete) == 1;
        },
        kFrameLimit))
        << "level " << level << " was not won";

    std::uint64_t allocations = 0;
    int allocatingFrames = 0;
    for (int frame = 0; frame < kWindowFrames; ++frame) {
        game.Step();
        const std::uint64_t made = picture.Build();
        allocations += made;
        allocatingFrames += made != 0 ? 1 : 0;
    }
    ASSERT_FALSE(game.Screens().CompleteOpenedAt.empty()) << "the level-complete window opened";
    EXPECT_EQ(allocations, 0U) << "in " << allocatingFrames << " frames";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, WindowAllocationTest, ::testing::Values(1, 5, 12, 20));

}  // namespace
