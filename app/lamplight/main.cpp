#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "CommandLine.h"
#include "FrameDrawing.h"
#include "LevelCheck.h"
#include "LevelLog.h"
#include "LevelSolver.h"
#include "Replay.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Platform/Application.h"
#include "engine/Scene/Frame.h"
#include "engine/Store/DataFolder.h"
#include "engine/Store/KeyValueStore.h"
#include "engine/Store/SqliteKeyValueStore.h"
#include "game/MainScene.h"
#include "game/Model/KeyboardInput.h"
#include "korvel/Localization/StartLanguage.h"
#include "platform/sdl/SdlAudioBackend.h"
#include "platform/sdl/SdlAudioClip.h"
#include "platform/sdl/SdlEventPump.h"
#include "platform/sdl/SdlFont.h"
#include "platform/sdl/SdlImageLoader.h"
#include "platform/sdl/SdlScreenshot.h"
#include "platform/sdl/SdlWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

// Opens the player's store; nothing when another game holds the data folder.
std::unique_ptr<Engine::KeyValueStore> OpenStore(const std::string& explicitFolder) {
    const std::filesystem::path folder = Engine::DataFolder::Locate(explicitFolder);
    Engine::Application::SetPersistentDataPath(folder.string());
    Engine::StoreOpening opening = Engine::SqliteKeyValueStore::Open(folder);
    if (opening.Status == Engine::StoreOpenStatus::InUse) {
        return nullptr;
    }
    return std::move(opening.Store);
}

// The window, or headless the picture in memory that stands for it; nothing (with the reason logged)
// when it cannot be had.
std::unique_ptr<Platform::SdlWindow> OpenScreen(const Lamplight::CommandLine& options) {
    std::string error;
    if (options.Headless) {
        auto screen = Platform::SdlWindow::OpenHeadless(options.Width, options.Height, error);
        if (screen == nullptr) {
            Engine::Log::Error("Cannot draw the game headless: {}", error);
        }
        return screen;
    }
    auto window = Platform::SdlWindow::Open(error);
    if (window == nullptr) {
        Engine::Log::Error(
            "Cannot open the game window: {}. To play without a display, run the game with "
            "--headless",
            error);
    }
    return window;
}

// Runs frames until the count is reached or the game asks to quit (the window closed, or an
// interrupt). Each frame: the input, the game's frame, its picture in the window. Nobody sees a
// headless frame: headless runs draw none (a screenshot paints the last one at exit). Without a
// fixed step, frames take the real time between them and are paced to the target frame rate.
void RunFrames(const Lamplight::CommandLine& options, Lamplight::Replay* replay, Platform::SdlWindow& screen,
               Platform::SdlEventPump& events, Lamplight::FrameDrawing& drawing) {
    auto previous = Clock::now();
    for (int frame = 0; !options.Frames || frame < *options.Frames; ++frame) {
        events.Pump();
        if (Engine::Application::QuitRequested()) {
            break;
        }
        float delta = 0.0f;
        if (options.FixedDeltaTime) {
            delta = *options.FixedDeltaTime;
        } else {
            const int target = Engine::Time::TargetFrameRate();
            if (target > 0) {
                std::this_thread::sleep_until(previous + std::chrono::duration<double>(1.0 / target));
            }
            const auto now = Clock::now();
            delta = std::chrono::duration<float>(now - previous).count();
            previous = now;
        }
        if (replay != nullptr) {
            replay->BeforeFrame(delta);
        }
        Engine::Frame::Run(delta);
        if (!screen.Headless()) {
            drawing.Draw();
            drawing.Present();
        }
    }
}

// Writes the last frame as a PNG (painted again: nothing has changed since it was shown); false when
// it could not be written.
bool SaveScreenshot(const std::string& path, Platform::SdlWindow& screen, Lamplight::FrameDrawing& drawing) {
    drawing.Draw();
    std::string error;
    if (!Platform::SdlScreenshot::Save(screen.Renderer(), path, error)) {
        Engine::Log::Error("{}", error);
        return false;
    }
    Engine::Log::Info("Screenshot written to {}", path);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // A closed pipe on the output (lamplight ... | head -1) makes writes to it fail, which the game
    // survives; the signal would end the run.
    std::signal(SIGPIPE, SIG_IGN);
    int exitCode = 0;
    const auto options = Lamplight::ParseCommandLine(argc, argv, exitCode);
    if (!options) {
        return exitCode;
    }
    Engine::Application::SetAssetsPath(options->AssetsDir.empty() ? LAMPLIGHT_ASSETS_DIR
                                                                  : options->AssetsDir);
    Platform::SdlImageLoader::Register();
    // Sounds load headless too, so that a broken sound file is reported wherever the game runs.
    Platform::SdlAudioClip::RegisterLoader();
    if (options->CheckLevels) {
        return Lamplight::LevelCheck::Run(std::cout, options->WriteReplayFile,
                                          options->FastForward ? Lamplight::LevelSolver::Speed::Fast
                                                               : Lamplight::LevelSolver::Speed::Normal);
    }
    std::optional<Lamplight::Replay> replay;
    if (!options->ReplayFile.empty()) {
        std::string error;
        replay = Lamplight::Replay::Load(options->ReplayFile, error);
        if (!replay) {
            Engine::Log::Error("{}", error);
            return 2;
        }
    }

    std::unique_ptr<Engine::KeyValueStore> store = OpenStore(options->DataDir);
    if (store == nullptr) {
        return 1;  // the reason is logged: another game holds the data folder
    }
    std::unique_ptr<Platform::SdlWindow> screen = OpenScreen(*options);
    if (screen == nullptr) {
        return 1;
    }
    Platform::SdlEventPump events(*screen);
    Lamplight::FrameDrawing drawing(screen->Renderer());

    Engine::KeyValueStore::SetCurrent(store.get());
    Korvel::Localization::StartLanguage::Request(options->Language);
    // Without the font (the reason is logged) labels still lay out, with fixed metrics, but show no text.
    const std::unique_ptr<Platform::SdlFont> font = Platform::SdlFont::OpenForGame(options->FontFile);

    // Headless runs stay silent; without an audio device the game says so once and plays on.
    std::unique_ptr<Platform::SdlAudioBackend> audio;
    if (!options->Headless) {
        audio = Platform::SdlAudioBackend::Open();
    }

    if (Game::MainScene::Load() == nullptr) {
        return 1;
    }
    if (!Engine::Application::IsMobilePlatform()) {
        Game::Model::KeyboardInput::Install();
    }
    const Lamplight::LevelLog levelLog;
    RunFrames(*options, replay ? &*replay : nullptr, *screen, events, drawing);
    if (!options->ScreenshotFile.empty() && !SaveScreenshot(options->ScreenshotFile, *screen, drawing)) {
        exitCode = 1;
    }
    Game::MainScene::Unload();
    Engine::KeyValueStore::SetCurrent(nullptr);
    return exitCode;
}
