#include <memory>
#include <optional>

#include "WebCommandLine.h"
#include "app/lamplight/FrameDrawing.h"
#include "app/lamplight/LevelLog.h"
#include "app/lamplight/Replay.h"
#include "engine/Core/Log.h"
#include "engine/Input/Input.h"
#include "engine/Platform/Application.h"
#include "engine/Scene/Frame.h"
#include "engine/Store/KeyValueStore.h"
#include "engine/Store/MemoryKeyValueStore.h"
#include "engine/Store/StoreOpening.h"
#include "game/MainScene.h"
#include "game/Model/KeyboardInput.h"
#include "game/Model/VibratorModel.h"
#include "platform/web/WebAudioBackend.h"
#include "platform/web/WebAudioClip.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebConsoleLog.h"
#include "platform/web/WebFont.h"
#include "platform/web/WebGlRenderer.h"
#include "platform/web/WebImageLoader.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebKeyValueStore.h"
#include "platform/web/WebMainLoop.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebVibrator.h"

namespace {

// Where the bundle's packed files appear in the browser's file system.
constexpr const char* kAssetsPath = "/assets";
// The page's canvas (index.html).
constexpr const char* kCanvasSelector = "#canvas";
// DejaVu Sans, packed into the bundle at build time.
constexpr const char* kFontPath = "/fonts/DejaVuSans.ttf";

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

    // The page the game plays in: its visibility, its canvas, its pointers and keys, the player's store. A
    // run outside a browser (under node) has none: it plays headless with a store in memory. False when
    // another tab holds the game (the page says so).
    bool OpenPage() {
        Engine::StoreOpening opening = Platform::WebKeyValueStore::Open();
        if (opening.Status == Engine::StoreOpenStatus::InUse) {
            return false;
        }
        _store = std::move(opening.Store);
        _page = std::make_unique<Platform::WebPage>(&Platform::WebMainLoop::RunFrameBeforeHiding);
        _canvas = std::make_unique<Platform::WebCanvas>(kCanvasSelector);
        _input = std::make_unique<Platform::WebInput>(*_canvas);
        _renderer = std::make_unique<Platform::WebGlRenderer>(kCanvasSelector);
        if (!_renderer->HasContext()) {
            Platform::WebPage::ShowMessage(
                "This browser cannot draw the game: it needs WebGL 2. Try a current Chrome, Firefox or "
                "Safari, "
                "or turn on hardware acceleration.");
        }
        _drawing = std::make_unique<Lamplight::FrameDrawing>(*_renderer);
        // Without Web Audio the game says so once and plays on silent.
        _audio = Platform::WebAudioBackend::Open();
        Game::Model::VibratorModel::SetDevice(&Platform::WebVibrator::Vibrate);
        const bool phone = Platform::WebPage::PrimaryPointerIsCoarse();
        Engine::Application::SetMobilePlatform(phone);
        Engine::Input::SetTouchSupported(phone);
        return true;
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
        Platform::WebImageLoader::Register();
        // Sounds load headless too, so that a broken sound file is reported wherever the game runs.
        Platform::WebAudioClip::RegisterLoader();
        if (_store == nullptr) {
            _store = std::make_unique<Engine::MemoryKeyValueStore>();
        }
        Engine::KeyValueStore::SetCurrent(_store.get());
        // Without the font (the reason is logged) labels still lay out, with fixed metrics, but show no
        // text.
        _font = Platform::WebFont::OpenForGame(kFontPath);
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
        if (_audio) {
            _audio->FollowBackground();
        }
        const float delta = _fixedDeltaTime.value_or(deltaTime);
        if (_replay) {
            _replay->BeforeFrame(delta);
        }
        Engine::Frame::Run(delta);
        if (_drawing) {
            _drawing->Draw();
            _drawing->Present();
        }
    }

  private:
    Platform::WebConsoleLog _consoleLog;
    std::unique_ptr<Platform::WebPage> _page;
    std::unique_ptr<Platform::WebCanvas> _canvas;
    std::unique_ptr<Platform::WebInput> _input;
    std::unique_ptr<Platform::WebGlRenderer> _renderer;
    std::unique_ptr<Lamplight::FrameDrawing> _drawing;
    std::unique_ptr<Platform::WebAudioBackend> _audio;
    std::unique_ptr<Platform::WebFont> _font;
    std::unique_ptr<Engine::KeyValueStore> _store;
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
    if (!options->Frames && !session->OpenPage()) {
        return 1;  // the reason is logged and shown: another tab holds the game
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
