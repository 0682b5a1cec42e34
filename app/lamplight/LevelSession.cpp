/*
 * Swaps the current log sink and key-value store for the session's own, loads the main scene on
 * them and runs frames until the loader reports that it is finished. From then on the caller
 * drives the frames; an event handler counts wins and losses, and two queries tell which swipes
 * the path is waiting for and whether the game is in play. The destructor puts the earlier sink
 * and store back, so nested sessions must end in the reverse order of their start.
 */
#include "LevelSession.h"

#include <algorithm>
#include <span>

#include "engine/Input/Input.h"
#include "engine/Scene/Frame.h"
#include "engine/Scene/GameObject.h"
#include "engine/Store/MemoryKeyValueStore.h"
#include "game/Enums/GameEvents.h"
#include "game/MainScene.h"
#include "game/Model/InputModel.h"
#include "game/Model/LoaderModel.h"
#include "game/Model/MapModel.h"
#include "game/View/MapView.h"
#include "game/View/Path/PathPoint.h"
#include "game/View/Path/PathView.h"
#include "korvel/Model/Models.h"
#include "korvel/Tools/AppEventsProvider.h"

namespace Lamplight {

namespace {

using Game::Model::SwipeType;
using Korvel::Model::Models;

// Frames to wait for loading: at 60 a second this is two seconds of play, after which Loaded stays
// false.
constexpr int kLoadingFrameLimit = 120;

Game::View::Path::PathView* MapPath() {
    auto map = Models::Get<Game::Model::MapModel>();
    Game::View::MapView* view = map != nullptr ? map->View() : nullptr;
    return view != nullptr ? view->Path() : nullptr;
}

}  // namespace

void LevelSession::ErrorSink::Write(const Engine::LogEntry& entry) {
    if (entry.Level == Engine::LogLevel::Error) {
        Errors.push_back(entry.Message);
    }
}

LevelSession::LevelSession(Engine::MemoryKeyValueStore& store)
    : _previousSink(Engine::Log::SetSink(&_sink)), _previousStore(Engine::KeyValueStore::SetCurrent(&store)) {
    _token = Korvel::Tools::AppEventsProvider::Action.Subscribe(
        [this](Korvel::Tools::EnumValue type, std::span<const Korvel::Tools::AppEventArg>) {
            Won += type == Korvel::Tools::EnumValue(Game::GameEvents::LevelComplete) ? 1 : 0;
            Lost += type == Korvel::Tools::EnumValue(Game::GameEvents::LevelFail) ? 1 : 0;
        });
    Engine::Input::Reset();
    if (Game::MainScene::Load() == nullptr) {
        return;
    }
    auto loader = [] { return Models::Get<Game::Model::LoaderModel>(); };
    for (int frame = 0; frame < kLoadingFrameLimit; ++frame) {
        if (loader() != nullptr && loader()->State() == Game::Model::LoaderState::Finished) {
            _loaded = true;
            break;
        }
        Engine::Frame::Run(kFrameTime);
    }
}

LevelSession::~LevelSession() {
    // Unloading comes first, while the session's sink and store are still in place, so what the
    // scene logs or saves on its way out does not reach the caller's.
    Game::MainScene::Unload();
    Engine::Input::Reset();
    Korvel::Tools::AppEventsProvider::Action.Unsubscribe(_token);
    Engine::KeyValueStore::SetCurrent(_previousStore);
    Engine::Log::SetSink(_previousSink);
}

std::vector<SwipeType> LevelSession::Options() const {
    std::vector<SwipeType> options;
    const Game::View::Path::PathView* path = MapPath();
    const Game::View::Path::PathPoint* junction = path != nullptr ? path->CurrentPathPoint() : nullptr;
    if (junction == nullptr || path->PathState() != Game::View::Path::PathState::Stopped) {
        return options;
    }
    for (const auto& way : junction->Ways()) {
        const Engine::Transform* arrow = way.Arrow.Get();
        // Two ways with the same swipe give one option; otherwise the solver would play the same
        // sequence twice.
        if (arrow != nullptr && arrow->GetGameObject().ActiveInHierarchy() &&
            std::find(options.begin(), options.end(), way.SwipeType) == options.end()) {
            options.push_back(way.SwipeType);
        }
    }
    return options;
}

bool LevelSession::SwipesArePlayed() const {
    auto input = Models::Get<Game::Model::InputModel>();
    return input != nullptr && input->GameState() == Game::Model::GameState::Play;
}

}  // namespace Lamplight
