#include <memory>
#include <optional>

#include "WebCommandLine.h"
#include "app/lamplight/LevelLog.h"
#include "app/lamplight/Replay.h"
#include "engine/Core/Log.h"
#include "engine/Input/Input.h"
#include "engine/Platform/Application.h"
#include "engine/Scene/Frame.h"
#include "engine/Store/KeyValueStore.h"
#include "engine/Store/MemoryKeyValueStore.h"
#include "game/MainScene.h"
#include "game/Model/KeyboardInput.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebConsoleLog.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebMainLoop.h"
#include "platform/web/WebPage.h"

namespace {

// Where the bundle's packed files appear in the browser's file system.
constexpr const char* kAssetsPath = "/assets";
// The page's canvas (index.html).
constexpr const char* kCanvasSelector = "#canvas";

// What the game needs while the page lives: the browser calls its frames long after main returned.
class Session {
  public:
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() {
        if (_sceneLoaded) {
            Game::MainScene::Unload();
        }
        Engine::KeyValueStore::SetCurrent(nullptr);
    }

    // The page the game plays in: its canvas, its pointers and keys, its visibility. A run outside a
    // browser (under node) has none and plays headless.
    void OpenPage() {
        _page = std::make_unique<Platform::WebPage>();
        _canvas = std::make_unique<Platform::WebCanvas>(kCanvasSelector);
        _input = std::make_unique<Platform::WebInput>(*_canvas);
        const bool phone = Platform::WebPage::PrimaryPointerIsCoarse();
        Engine::Application::SetMobilePlatform(phone);
        Engine::Input::SetTouchSupported(phone);
    }

    // Sets the game up to its first frame; false (with the reason logged) when it cannot start.
    bool Start(const Lamplight::WebCommandLine& options) {
        if (!options.ReplayFile.empty()) {
            std::string error;
            _replay = Lamplight::Replay::Load(options.ReplayFile, error);
            if (!_replay) {
                Engine::Log::Error("{}", error);
                return false;
            }
        }
        _fixedDeltaTime = options.FixedDeltaTime;
        Engine::Application::SetAssetsPath(kAssetsPath);
        Engine::KeyValueStore::SetCurrent(&_store);
        if (Game::MainScene::Load() == nullptr) {
            return false;
        }
        _sceneLoaded = true;
        if (!Engine::Application::IsMobilePlatform()) {
            Game::Model::KeyboardInput::Install();
        }
        return true;
    }

    void RunFrame(float deltaTime) {
        if (_canvas) {
            _canvas->Update();
            _input->Pump();
        }
        const float delta = _fixedDeltaTime.value_or(deltaTime);
        if (_replay) {
            _replay->BeforeFrame(delta);
        }
        Engine::Frame::Run(delta);
    }

  private:
    Platform::WebConsoleLog _consoleLog;
    std::unique_ptr<Platform::WebPage> _page;
    std::unique_ptr<Platform::WebCanvas> _canvas;
    std::unique_ptr<Platform::WebInput> _input;
    Engine::MemoryKeyValueStore _store;
    std::optional<Lamplight::Replay> _replay;
    std::optional<float> _fixedDeltaTime;
    const Lamplight::LevelLog _levelLog;
    bool _sceneLoaded = false;
};

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    const std::optional<Lamplight::WebCommandLine> options =
        Lamplight::ParseWebCommandLine(argc, argv, exitCode);
    if (!options) {
        return exitCode;
    }
    auto session = std::make_shared<Session>();
    if (!options->Frames) {
        session->OpenPage();
    }
    if (!session->Start(*options)) {
        return 1;
    }
    if (options->Frames) {
        for (int frame = 0; frame < *options->Frames && !Engine::Application::QuitRequested(); ++frame) {
            session->RunFrame(*options->FixedDeltaTime);
        }
        return 0;
    }
    Platform::WebMainLoop::Start([session](float deltaTime) { session->RunFrame(deltaTime); });
    return 0;
}
