#pragma once

#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <span>
#include <vector>

#include "engine/Input/MouseDrag.h"
#include "engine/Store/MemoryKeyValueStore.h"
#include "game/Model/SwipeType.h"
#include "korvel/Tools/AppEventsProvider.h"
#include "tests/testing/RecordingScreens.h"

namespace Game {
class MainGame;
enum class GameEvents : std::int32_t;
namespace Model {
class GameModel;
}
namespace View {
class MapView;
namespace Path {
class PathView;
}
}  // namespace View
}  // namespace Game

namespace Testing {

// The real game, headless: the main scene from the project's assets, a store (in memory unless the
// test brings one), fixed frames. Tests drive it through the engine's input and read the game's
// state from its models. Every application event raised while it runs is recorded.
//
// The store is a returning player's: the first start's tutorial window and every topic's page count
// as seen, so a test plays any level at once. A test of the tutorial calls AsNewPlayer() before
// Load().
class Harness {
  public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    // Loading takes a dozen frames; a game that has not loaded after this many never will.
    static constexpr int kLoadingFrameLimit = 120;

    Harness();
    // Runs on the given store, which must outlive the harness (a real store, for a second run).
    explicit Harness(Engine::KeyValueStore& store);
    // Runs on another copy of the assets (a test's own, with a broken level), store in memory.
    explicit Harness(const std::filesystem::path& assets);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // The project's own assets folder.
    static std::filesystem::path ProjectAssets();

    // Runs frames of `deltaTime` seconds each.
    void Step(int frames = 1, float deltaTime = kFrameTime);
    // Steps until the predicate holds, at most `maxFrames` frames; returns whether it came to hold.
    bool StepUntil(const std::function<bool()>& done, int maxFrames, float deltaTime = kFrameTime);
    // Steps until loading has finished (and the first level has started); returns whether it did.
    bool Load();
    // Loads the game with the player's snapshot on `level` (before loading).
    bool LoadAtLevel(std::int32_t level);
    // The player has seen neither the first start's tutorial nor any topic's page (call before
    // loading).
    void AsNewPlayer();

    // The map being played and its path; null while there is none.
    Game::View::MapView* Map() const;
    Game::View::Path::PathView* Path() const;
    // Whether the path waits at a junction for a swipe.
    bool AtJunction() const;
    // Steps until the path waits at a junction; returns whether it came to.
    bool WaitForJunction(int maxFrames = 1200);
    // The player's swipe, as a mouse drag of 160 pixels from the middle of the screen.
    void Swipe(Game::Model::SwipeType swipe);

    // A left-button mouse drag in screen pixels, moved over `frames` frames: press, move, release.
    void Drag(glm::vec2 from, glm::vec2 to, int frames = 6);

    // A one-finger touch that moves from `from` to `to` over `frames` frames and lifts.
    void TouchDrag(glm::vec2 from, glm::vec2 to, int frames = 6);
    // A mouse click at a screen position: pressed in one frame, released in the next.
    void Click(glm::vec2 at);

    Game::MainGame& Main() const { return *_main; }
    // The registered game model; null before loading has created it.
    std::shared_ptr<Game::Model::GameModel> GameModel() const;
    Engine::KeyValueStore& Store() { return *_store; }
    // What the level flow asked of the HUD and the result windows.
    RecordingScreens& Screens() { return *_screens; }

    struct RaisedEvent {
        Korvel::Tools::EnumValue Type;
        std::vector<std::int32_t> Numbers;  // the event's number arguments, in order
        int Frame = 0;                      // frames stepped before it was raised
    };
    std::span<const RaisedEvent> Events() const { return {_events.data(), _raised}; }
    // The number of times the game event was raised.
    int Count(Game::GameEvents type) const;
    // The first raise of the game event, or null.
    const RaisedEvent* First(Game::GameEvents type) const;
    int Frame() const { return _frame; }

  private:
    // Plays a mouse gesture to its end, a frame stepped for each of its frames.
    void Play(Engine::MouseDrag drag);
    void Start(const std::string& assets);
    void OnEvent(Korvel::Tools::EnumValue type, std::span<const Korvel::Tools::AppEventArg> parameters);

    std::unique_ptr<Engine::MemoryKeyValueStore> _ownStore;
    std::shared_ptr<RecordingScreens> _screens;
    Engine::KeyValueStore* _store = nullptr;
    Engine::KeyValueStore* _previousStore = nullptr;
    Game::MainGame* _main = nullptr;
    Engine::EventToken _eventToken;
    // Records made ahead, so that recording an event allocates nothing in the frames the allocation
    // tests count; the first _raised are the events raised so far.
    static constexpr std::size_t kEventsRecordedAhead = 64;
    static constexpr std::size_t kNumbersOfAnEvent = 4;
    std::vector<RaisedEvent> _events;
    std::size_t _raised = 0;
    int _frame = 0;
};

}  // namespace Testing
