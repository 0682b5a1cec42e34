#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/MeasureFrames.h"
#include "bench/PlayedLevel.h"
#include "engine/Input/Input.h"
#include "engine/Platform/Application.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Render/DrawList.h"
#include "engine/Render/SceneDrawListBuilder.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/Frame.h"
#include "engine/Store/MemoryKeyValueStore.h"
#include "engine/UI/CanvasDrawListBuilder.h"
#include "game/MainScene.h"
#include "game/Model/GameModel.h"
#include "game/Model/SwipeType.h"
#include "game/View/Path/PathView.h"
#include "korvel/Model/Models.h"
#include "platform/sdl/SdlFont.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlScreenshot.h"
#include "platform/sdl/SdlWindow.h"

namespace {

using Bench::kFrame;
using Bench::LoadAt;
using Bench::MapPath;
using Bench::Swipe;
using Game::Model::SwipeType;
using Game::View::Path::PathState;
using Korvel::Model::Models;

// The largest shipped level and its winning swipes, as the level check finds them.
constexpr std::int32_t kLevel = 5;
constexpr SwipeType kWinningSwipes[] = {SwipeType::Left, SwipeType::Right};
// The level takes some 25 seconds to win; after the win the confetti flies for 4 more.
constexpr int kPlayFrameLimit = 60 * 60;
constexpr int kFramesAfterTheEnd = 5 * 60;
// The window's default size, on a screen of that many pixels and on one of twice as many each way.
constexpr int kWidth = Platform::SdlWindow::kDefaultWidth;
constexpr int kHeight = Platform::SdlWindow::kDefaultHeight;

// What SDL's software renderer takes to paint a list, by the measures of this machine (one core,
// SDL 2.26): a plain triangle about 0.5 µs and 2.2 ns a pixel of its area (1.2 µs for 300 px², 7 µs
// for 3,000 px²); a blended one about four times that over its bounding box, which SDL copies into a
// picture of its own. In microseconds; it ranks frames without the noise of timing each.
double EstimatedMicroseconds(const Engine::DrawList& list) {
    double total = 0.0;
    const std::vector<Engine::DrawVertex>& vertices = list.Vertices();
    for (const Engine::DrawCommand& command : list.Commands()) {
        const bool blended = command.Blend != Engine::BlendMode::Opaque;
        for (std::uint32_t i = command.FirstVertex; i < command.FirstVertex + command.VertexCount; i += 3) {
            const glm::vec2 a = vertices[i].Position;
            const glm::vec2 b = vertices[i + 1].Position;
            const glm::vec2 c = vertices[i + 2].Position;
            const glm::vec2 size = glm::max(a, glm::max(b, c)) - glm::min(a, glm::min(b, c));
            const double area = blended
                                    ? static_cast<double>(size.x) * size.y
                                    : std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5;
            total += (blended ? 4.0 : 1.0) * (0.5 + 0.0022 * area);
        }
    }
    return total;
}

// The busiest frame of level 5 as the player wins it, as the scene builder makes it for a screen of
// the window's default size: of every frame of the play, from the start to a few seconds after the
// win, the one the software renderer would take longest to paint.
struct BusiestFrame {
    Engine::DrawList List;
    // Copies of the pictures the list paints (glyph pages, sprites): the game's own go with the game.
    std::vector<std::unique_ptr<Engine::Texture>> Textures;
    int Frame = -1;  // of the play
};

// `list` painting copies of its textures, which `frame` keeps.
Engine::DrawList Detached(const Engine::DrawList& list, BusiestFrame& frame) {
    std::map<const Engine::Texture*, const Engine::Texture*> copies;
    Engine::DrawList detached;
    detached.Clear(list.ClearColor());
    const std::vector<Engine::DrawVertex>& vertices = list.Vertices();
    for (const Engine::DrawCommand& command : list.Commands()) {
        const Engine::Texture* texture = command.Texture;
        if (texture != nullptr) {
            auto [copy, added] = copies.try_emplace(texture, nullptr);
            if (added) {
                auto picture = Engine::Texture::Create(
                    texture->Width(), texture->Height(),
                    std::vector<Engine::Color32>(texture->Pixels32().begin(), texture->Pixels32().end()));
                if (picture != nullptr) {  // nullptr: its pixels were released; painted plain
                    picture->SetFilterMode(texture->Filter());
                    copy->second = picture.get();
                    frame.Textures.push_back(std::move(picture));
                }
            }
            texture = copy->second;
        }
        for (std::uint32_t i = command.FirstVertex; i < command.FirstVertex + command.VertexCount; i += 3) {
            detached.AddTriangle(vertices[i], vertices[i + 1], vertices[i + 2], texture, command.Blend);
        }
    }
    return detached;
}

// The busiest frame while the level is played (its goals filling, the HUD over the map), and the
// busiest of all, up to a few seconds after the win (the level-complete window opening over the
// dimmed map).
struct BusiestFrames {
    BusiestFrame InPlay;
    BusiestFrame Overall;
    std::string Failure;
};

const BusiestFrames& Level5BusiestFrames() {
    static const BusiestFrames busiest = [] {
        BusiestFrames found;
        Engine::MemoryKeyValueStore store;
        Engine::KeyValueStore* previousStore = Engine::KeyValueStore::SetCurrent(&store);
        Engine::Application::SetAssetsPath(LAMPLIGHT_ASSETS_DIR);
        Engine::Input::Reset();
        Engine::Screen::SetSize(kWidth, kHeight);
        // The texts in the game's font, as the game shows them (without it, labels show no text).
        const std::unique_ptr<Platform::SdlFont> font = Platform::SdlFont::OpenForGame("");
        if (!LoadAt(kLevel)) {
            found.Failure = "the main scene did not load level " + std::to_string(kLevel);
        }
        Engine::SceneDrawListBuilder builder;
        Engine::DrawList list;
        double inPlayCost = -1.0;
        double overallCost = -1.0;
        std::size_t swipes = 0;
        int endedAt = -1;
        for (int frame = 0; found.Failure.empty() && frame < kPlayFrameLimit; ++frame) {
            Game::View::Path::PathView* path = MapPath();
            if (path != nullptr && path->PathState() == PathState::Stopped &&
                path->CurrentPathPoint() != nullptr && swipes < std::size(kWinningSwipes)) {
                Swipe(kWinningSwipes[swipes++]);
            } else {
                Engine::Frame::Run(kFrame);
            }
            const auto game = Models::Get<Game::Model::GameModel>();
            if (endedAt < 0 && game != nullptr && game->LevelEnded()) {
                endedAt = frame;
            }
            const Engine::Camera* camera = Engine::Camera::Main();
            list.Clear(camera->BackgroundColor());
            builder.Build(*camera, list);
            Engine::CanvasDrawListBuilder::Build(list);
            const double cost = EstimatedMicroseconds(list);
            const auto keep = [&](BusiestFrame& busiestFrame, double& busiestCost) {
                if (cost > busiestCost) {
                    busiestCost = cost;
                    busiestFrame.Textures.clear();
                    busiestFrame.Frame = frame;
                    busiestFrame.List = Detached(list, busiestFrame);
                }
            };
            if (endedAt < 0) {
                keep(found.InPlay, inPlayCost);
            }
            keep(found.Overall, overallCost);
            if (endedAt >= 0 && frame - endedAt >= kFramesAfterTheEnd) {
                break;
            }
        }
        if (found.Failure.empty() && endedAt < 0) {
            found.Failure = "level 5 did not end with its winning swipes";
        }
        Game::MainScene::Unload();
        Engine::Input::Reset();
        Engine::KeyValueStore::SetCurrent(previousStore);
        Engine::Screen::SetSize(Engine::Screen::kReferenceWidth, Engine::Screen::kReferenceHeight);
        return found;
    }();
    return busiest;
}

// The same list on a screen `scale` times as large each way.
Engine::DrawList Scaled(const Engine::DrawList& list, float scale) {
    Engine::DrawList scaled;
    scaled.Clear(list.ClearColor());
    const std::vector<Engine::DrawVertex>& vertices = list.Vertices();
    for (const Engine::DrawCommand& command : list.Commands()) {
        for (std::uint32_t i = command.FirstVertex; i < command.FirstVertex + command.VertexCount; i += 3) {
            Engine::DrawVertex corners[3] = {vertices[i], vertices[i + 1], vertices[i + 2]};
            for (Engine::DrawVertex& corner : corners) {
                corner.Position *= scale;
            }
            scaled.AddTriangle(corners[0], corners[1], corners[2], command.Texture, command.Blend);
        }
    }
    return scaled;
}

// SDL's software renderer on one core painting the busiest frame of level 5 (the scene, then the
// UI: the labels over the houses and the HUD, and the windows) into a picture of width × height
// pixels: milliseconds a frame, SDL draw calls a frame, triangles and the blended ones among them.
// Arguments: the scale of the screen (1: 540 × 1170, 2: 1080 × 2340; the larger paints the same list
// scaled up, its glyphs stretched from the smaller screen's pages), and which frame (0: the busiest
// in play, 1: the busiest of all, with the level-complete window).
void SoftwareRendererBusiestFrame(benchmark::State& state) {
    const BusiestFrames& frames = Level5BusiestFrames();
    if (!frames.Failure.empty()) {
        state.SkipWithError(frames.Failure.c_str());
        return;
    }
    const BusiestFrame& busiest = state.range(1) == 0 ? frames.InPlay : frames.Overall;
    const auto scale = static_cast<float>(state.range(0));
    const Engine::DrawList list = Scaled(busiest.List, scale);
    std::string error;
    std::unique_ptr<Platform::SdlWindow> screen = Platform::SdlWindow::OpenHeadless(
        static_cast<int>(kWidth * scale), static_cast<int>(kHeight * scale), error);
    if (screen == nullptr) {
        state.SkipWithError(("no software renderer: " + error).c_str());
        return;
    }
    Platform::SdlRenderer& renderer = screen->Renderer();
    // The first frame uploads the textures; the renderer keeps what a second frame running draws
    // alike, so the picture is of the second.
    renderer.Draw(list);
    renderer.Present();
    renderer.Draw(list);
    // With LAMPLIGHT_BENCH_PICTURES naming a folder, each case's picture is kept there, to compare
    // what the renderer paints before and after a change to it, pixel by pixel.
    if (const char* folder = std::getenv("LAMPLIGHT_BENCH_PICTURES"); folder != nullptr) {
        const std::string path = std::string(folder) + "/busiest-scale" + std::to_string(state.range(0)) +
                                 "-window" + std::to_string(state.range(1)) + ".png";
        if (!Platform::SdlScreenshot::Save(renderer, path, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    renderer.Present();
    Bench::MeasureFrames(state, "allocs_per_frame", [&] {
        renderer.Draw(list);
        renderer.Present();
    });
    std::size_t blended = 0;
    for (const Engine::DrawCommand& command : list.Commands()) {
        blended += command.Blend != Engine::BlendMode::Opaque ? command.VertexCount / 3 : 0;
    }
    state.counters["draw_calls"] = renderer.DrawCalls();
    state.counters["triangles"] = static_cast<double>(list.TriangleCount());
    state.counters["blended_triangles"] = static_cast<double>(blended);
    state.counters["play_frame"] = busiest.Frame;
    state.counters["width"] = renderer.OutputWidth();
    state.counters["height"] = renderer.OutputHeight();
    Engine::Screen::SetSize(Engine::Screen::kReferenceWidth, Engine::Screen::kReferenceHeight);
}
BENCHMARK(SoftwareRendererBusiestFrame)
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->ArgNames({"scale", "with_window"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
