/*
 * Drives the real game frame by frame from scripted swipes. Loading writes a save into the current
 * key-value store, builds the main scene and runs frames until the loader finishes. A play then
 * feeds at most one step of drag input before each frame, starting the next swipe when the path
 * stands still at a path point, while an event subscription records the win or loss. The store,
 * the input and the main scene are global state, so a play installs its own store before loading
 * and puts the old one back at the end.
 */
#include "bench/PlayedLevel.h"

#include <utility>

#include "engine/Input/Input.h"
#include "engine/Scene/Frame.h"
#include "engine/Store/KeyValueStore.h"
#include "game/Enums/GameEvents.h"
#include "game/MainScene.h"
#include "game/Model/GameModel.h"
#include "game/Model/LoaderModel.h"
#include "game/Model/MapModel.h"
#include "game/Model/SwipeDrag.h"
#include "game/Model/Unit/UnitContainer.h"
#include "game/Saves/GameSave.h"
#include "game/UI/HUD/HUD.h"
#include "game/View/MapView.h"
#include "game/View/Path/PathView.h"
#include "korvel/Model/Models.h"
#include "korvel/Tools/AppEventsProvider.h"
#include "korvel/UI/BaseWindow.h"
#include "korvel/UI/GameUI.h"

namespace Bench {
namespace {

using Korvel::Model::Models;
using Korvel::Tools::AppEventsProvider;
using Korvel::Tools::EnumValue;

// At 1/60 s a frame this is two seconds of game time.
constexpr int kLoadingFrameLimit = 120;

}  // namespace

Game::View::Path::PathView* MapPath() {
    auto map = Models::Get<Game::Model::MapModel>();
    Game::View::MapView* view = map != nullptr ? map->View() : nullptr;
    return view != nullptr ? view->Path() : nullptr;
}

std::size_t UnitsOnMap() {
    auto units = Models::Get<Game::Model::Unit::UnitContainer>();
    return units != nullptr ? units->All.size() : 0;
}

void Swipe(Game::Model::SwipeType swipe) {
    Engine::MouseDrag drag = Game::Model::SwipeDrag(swipe);
    while (!drag.Done()) {
        drag.NextFrame();
        Engine::Frame::Run(kFrame);
    }
}

bool LoadAt(std::int32_t level, const FrameRunner& runFrame) {
    Engine::KeyValueStore& store = Engine::KeyValueStore::Current();
    Game::Saves::GameSave::SaveAtLevel(level);
    // A returning player: no tutorial window opens over the level.
    Game::Model::GameModel::MarkEveryTutorialSeen(store);
    if (Game::MainScene::Load() == nullptr) {
        return false;
    }
    // The loader is checked before each frame, so a finish during the 120th frame still counts as
    // a failure.
    for (int frame = 0; frame < kLoadingFrameLimit; ++frame) {
        auto loader = Models::Get<Game::Model::LoaderModel>();
        if (loader != nullptr && loader->State() == Game::Model::LoaderState::Finished) {
            return MapPath() != nullptr;
        }
        // Calling an empty std::function throws, so the default argument takes the other branch.
        if (runFrame) {
            runFrame(kFrame);
        } else {
            Engine::Frame::Run(kFrame);
        }
    }
    return false;
}

WinningPlay::WinningPlay(std::int32_t level, std::span<const Game::Model::SwipeType> swipes,
                         FrameRunner runFrame)
    : _previousStore(Engine::KeyValueStore::SetCurrent(&_store)),
      _runFrame(runFrame ? std::move(runFrame) : FrameRunner(&Engine::Frame::Run)),
      _swipes(swipes.begin(), swipes.end()) {
    // Subscribed before loading, so events raised by the loading frames are seen too. The handler
    // captures `this`, which is why the destructor must unsubscribe.
    _levelEvents = AppEventsProvider::Action.Subscribe(
        [this](EnumValue type, std::span<const Korvel::Tools::AppEventArg>) {
            _won = _won || type == EnumValue(Game::GameEvents::LevelComplete);
            _lost = _lost || type == EnumValue(Game::GameEvents::LevelFail);
        });
    Engine::Input::Reset();
    _loaded = LoadAt(level, _runFrame);
}

// The scene unloads while `_store` is still current; the previous store returns last, before the
// member is destroyed.
WinningPlay::~WinningPlay() {
    Game::MainScene::Unload();
    Engine::Input::Reset();
    AppEventsProvider::Action.Unsubscribe(_levelEvents);
    Engine::KeyValueStore::SetCurrent(_previousStore);
}

void WinningPlay::Restart() {
    if (auto game = Models::Get<Game::Model::GameModel>()) {
        game->RestartLevel();
    }
    // The result windows close over the level started again, the top first, as their buttons close
    // them; the HUD under them stays open.
    const Korvel::UI::BaseWindow* hud = Korvel::UI::GameUI::Get<Game::UI::HUD::HUD>();
    for (Korvel::UI::BaseWindow* top = Korvel::UI::BaseWindow::TopWindow(); top != nullptr && top != hud;) {
        top->Close();
        Korvel::UI::BaseWindow* below = Korvel::UI::BaseWindow::TopWindow();
        // A window still on top after Close() ends the loop, which would otherwise never finish.
        top = below != top ? below : nullptr;
    }
    Engine::Input::Reset();
    _gesture.reset();
    _nextSwipe = 0;
    _frames = 0;
    _won = false;
    _lost = false;
}

void WinningPlay::Advance() {
    // Dropping a finished drag here lets the next swipe begin in this same call.
    if (_gesture && _gesture->Done()) {
        _gesture.reset();
    }
    const Game::View::Path::PathView* path = MapPath();
    // With two swipes, `_nextSwipe` reaches 2 and later stops get no input.
    if (!_gesture && path != nullptr && path->PathState() == Game::View::Path::PathState::Stopped &&
        path->CurrentPathPoint() != nullptr && _nextSwipe < _swipes.size()) {
        _gesture.emplace(Game::Model::SwipeDrag(_swipes[_nextSwipe++]));
    }
    if (_gesture) {
        _gesture->NextFrame();
    }
    _runFrame(kFrame);
    ++_frames;
}

}  // namespace Bench
