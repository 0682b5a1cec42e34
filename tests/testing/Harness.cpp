/*
 * Runs the game headless by swapping the engine's process-wide store, screens, assets path and
 * input, then loading the main scene. Gestures set an input state and step a frame for the game to
 * read it, while queries look up the registered models at each call. Events raised by the game
 * land in a pool of records stamped with the frame counter. Since that state is global and the
 * destructor unloads the scene, two harnesses must not overlap.
 */
#include "tests/testing/Harness.h"

#include <gtest/gtest.h>

#include "engine/Input/Input.h"
#include "engine/Platform/Application.h"
#include "engine/Platform/Screen.h"
#include "engine/Scene/Frame.h"
#include "engine/Scene/GameObject.h"
#include "game/Enums/GameEvents.h"
#include "game/MainGame.h"
#include "game/MainScene.h"
#include "game/Model/GameModel.h"
#include "game/Model/LevelTopics.h"
#include "game/Model/LoaderModel.h"
#include "game/Model/MapModel.h"
#include "game/Model/SwipeDrag.h"
#include "game/Saves/GameSave.h"
#include "game/View/MapView.h"
#include "game/View/Path/PathView.h"
#include "korvel/Model/Models.h"
#include "platform/sdl/SdlAudioClip.h"
#include "platform/sdl/SdlImageLoader.h"

namespace Testing {

Harness::Harness() : _ownStore(std::make_unique<Engine::MemoryKeyValueStore>()), _store(_ownStore.get()) {
    Start(LAMPLIGHT_ASSETS_DIR);
}

Harness::Harness(Engine::KeyValueStore& store) : _store(&store) {
    Start(LAMPLIGHT_ASSETS_DIR);
}

Harness::Harness(const std::filesystem::path& assets)
    : _ownStore(std::make_unique<Engine::MemoryKeyValueStore>()), _store(_ownStore.get()) {
    Start(assets.string());
}

std::filesystem::path Harness::ProjectAssets() {
    return LAMPLIGHT_ASSETS_DIR;
}

// The scene loads last: by then the store and screens are current and the subscription is in
// place, so events raised during loading are recorded too.
void Harness::Start(const std::string& assets) {
    _events.resize(kEventsRecordedAhead);
    for (RaisedEvent& event : _events) {
        // Up to 64 events of four numbers each fit without allocating; beyond either limit the
        // vectors grow.
        event.Numbers.reserve(kNumbersOfAnEvent);
    }
    Game::MainScene::Unload();
    // The screens hold a reference to _frame, so they read the frame at the time of each request,
    // and must not be used once the harness is gone.
    _screens = std::make_shared<RecordingScreens>(_frame);
    Game::Model::LevelScreens::SetCurrent(_screens);
    Engine::Input::Reset();
    Engine::Application::SetAssetsPath(assets);
    // Again at every start: a test may have put a stand-in loader of its own in their place.
    Platform::SdlImageLoader::Register();
    Platform::SdlAudioClip::RegisterLoader();
    _previousStore = Engine::KeyValueStore::SetCurrent(_store);
    // A store that already has the key is left as it is, so a second run on the same store keeps
    // what the first one wrote.
    if (!_store->Has(Game::Model::GameModel::KEY_TUTORIAL_SHOWN)) {
        Game::Model::GameModel::MarkEveryTutorialSeen(*_store);
    }
    _eventToken = Korvel::Tools::AppEventsProvider::Action.Subscribe(
        [this](Korvel::Tools::EnumValue type, std::span<const Korvel::Tools::AppEventArg> parameters) {
            OnEvent(type, parameters);
        });
    Engine::GameObject* scene = Game::MainScene::Load();
    // These checks don't end the constructor: when loading fails _main stays null, and Load() then
    // returns false.
    EXPECT_NE(scene, nullptr) << "the main scene must load";
    if (scene != nullptr) {
        _main = scene->GetComponent<Game::MainGame>();
    }
    EXPECT_NE(_main, nullptr) << "the main scene carries MainGame";
}

// Unsubscribes first, so that nothing raised by the unloading scene reaches a dying recorder. The
// scene goes before the store is swapped back, because _ownStore is freed only after this body,
// and no current pointer may be left on it.
Harness::~Harness() {
    Korvel::Tools::AppEventsProvider::Action.Unsubscribe(_eventToken);
    Game::MainScene::Unload();
    Game::Model::LevelScreens::SetCurrent(nullptr);
    Engine::Application::SetAssetsPath(LAMPLIGHT_ASSETS_DIR);
    Engine::Application::SetInBackground(false);
    Engine::Input::Reset();
    Engine::KeyValueStore::SetCurrent(_previousStore);
}

void Harness::OnEvent(Korvel::Tools::EnumValue type, std::span<const Korvel::Tools::AppEventArg> parameters) {
    // Slots made ahead are reused and _raised marks how many are filled; only a full pool grows,
    // which may move every record.
    if (_raised == _events.size()) {
        _events.emplace_back();
    }
    RaisedEvent& event = _events[_raised++];
    event.Type = type;
    event.Frame = _frame;
    event.Numbers.clear();
    for (const auto& parameter : parameters) {
        // Arguments of other types are skipped, so an index into Numbers counts numbers only: a
        // text followed by 7 gives Numbers[0] == 7.
        if (const auto* number = std::get_if<std::int32_t>(&parameter)) {
            event.Numbers.push_back(*number);
        }
    }
}

void Harness::Step(int frames, float deltaTime) {
    for (int i = 0; i < frames; ++i) {
        Engine::Frame::Run(deltaTime);
        // Counted after the run: events of the first stepped frame carry 0, as do those raised
        // while the scene loaded.
        ++_frame;
    }
}

// Tests the predicate before each step and once after the last, so one that already holds costs no
// frame, and a limit of 3 means at most 3 steps and 4 checks.
bool Harness::StepUntil(const std::function<bool()>& done, int maxFrames, float deltaTime) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) {
            return true;
        }
        Step(1, deltaTime);
    }
    return done();
}

bool Harness::Load() {
    return StepUntil(
        [this] {
            // A loader that does not exist yet counts as unfinished, so the wait simply goes on to
            // the limit.
            return _main != nullptr && _main->Loader() != nullptr &&
                   _main->Loader()->State() == Game::Model::LoaderState::Finished;
        },
        kLoadingFrameLimit);
}

void Harness::Drag(glm::vec2 from, glm::vec2 to, int frames) {
    Play(Engine::MouseDrag(from, to, frames));
}

void Harness::Play(Engine::MouseDrag drag) {
    while (!drag.Done()) {
        drag.NextFrame();
        Step();
    }
}

// Takes frames + 2 steps, one each for the press and the lift. With `frames` at 0 the loop and its
// division are skipped, and the finger lifts at `to` without a move.
void Harness::TouchDrag(glm::vec2 from, glm::vec2 to, int frames) {
    Engine::Input::SetTouches({Engine::Touch{0, from, {0.0f, 0.0f}, Engine::TouchPhase::Began}});
    Step();
    glm::vec2 previous = from;
    for (int i = 1; i <= frames; ++i) {
        // Worked out from the start each time, so rounding does not build up: 60 pixels over 6
        // frames gives 10, 20 and on to 60, each with a delta of 10.
        const glm::vec2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
        Engine::Input::SetTouches({Engine::Touch{0, at, at - previous, Engine::TouchPhase::Moved}});
        previous = at;
        Step();
    }
    Engine::Input::SetTouches({Engine::Touch{0, to, {0.0f, 0.0f}, Engine::TouchPhase::Ended}});
    Step();
    // Clears the ended touch without a step, or the next frame would see it again.
    Engine::Input::SetTouches({});
}

void Harness::Click(glm::vec2 at) {
    Play(Engine::MouseDrag(at, at, 0));
}

std::shared_ptr<Game::Model::GameModel> Harness::GameModel() const {
    return Korvel::Model::Models::Get<Game::Model::GameModel>();
}

bool Harness::LoadAtLevel(std::int32_t level) {
    Game::Saves::GameSave::SaveAtLevel(level);  // into the harness's store, current since it started
    return Load();
}

// Removes the keys instead of storing a false value, since Start() tells a returning player by the
// key's presence.
void Harness::AsNewPlayer() {
    _store->DeleteKey(Game::Model::GameModel::KEY_TUTORIAL_SHOWN);
    for (const auto& topic : Engine::EnumInfo<Game::Model::TutorialTopic>::Entries) {
        _store->DeleteKey(Game::Model::LevelTopics::SeenKey(topic.Value));
    }
}

Game::View::MapView* Harness::Map() const {
    auto map = Korvel::Model::Models::Get<Game::Model::MapModel>();
    return map != nullptr ? map->View() : nullptr;
}

Game::View::Path::PathView* Harness::Path() const {
    Game::View::MapView* map = Map();
    return map != nullptr ? map->Path() : nullptr;
}

bool Harness::AtJunction() const {
    const Game::View::Path::PathView* path = Path();
    // Being stopped is not enough: the path must also have a current point.
    return path != nullptr && path->PathState() == Game::View::Path::PathState::Stopped &&
           path->CurrentPathPoint() != nullptr;
}

bool Harness::WaitForJunction(int maxFrames) {
    return StepUntil([this] { return AtJunction(); }, maxFrames);
}

void Harness::Swipe(Game::Model::SwipeType swipe) {
    Play(Game::Model::SwipeDrag(swipe));
}

// The pointer goes into the event pool, so don't keep it across steps: a later event may grow the
// pool and move the record.
const Harness::RaisedEvent* Harness::First(Game::GameEvents type) const {
    for (const RaisedEvent& event : Events()) {
        if (event.Type == Korvel::Tools::EnumValue(type)) {
            return &event;
        }
    }
    return nullptr;
}

int Harness::Count(Game::GameEvents type) const {
    int count = 0;
    for (const RaisedEvent& event : Events()) {
        if (event.Type == Korvel::Tools::EnumValue(type)) {
            ++count;
        }
    }
    return count;
}

}  // namespace Testing
