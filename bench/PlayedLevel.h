#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/Core/Event.h"
#include "engine/Input/MouseDrag.h"
#include "engine/Store/MemoryKeyValueStore.h"
#include "game/Model/SwipeType.h"

namespace Game::View::Path {
class PathView;
}

namespace Engine {
class KeyValueStore;
}

// The real game played as a player does, for the benchmarks that measure a level in play.
namespace Bench {

constexpr float kFrame = 1.0f / 60.0f;

// The path of the map being played; null while there is none.
Game::View::Path::PathView* MapPath();
// The units walking the map now.
std::size_t UnitsOnMap();

// Makes the player's whole swipe, running a frame for each of its frames.
void Swipe(Game::Model::SwipeType swipe);
// Runs one frame of the game; a benchmark that measures more than the game's frame (its picture, its
// allocations) runs its own.
using FrameRunner = std::function<void(float deltaTime)>;

// Loads the real game on a returning player's snapshot at `level`, running the loading frames with
// `runFrame`; returns whether loading finished with a path to play.
bool LoadAt(std::int32_t level, const FrameRunner& runFrame = FrameRunner());

// One level won the way the level check finds it: the game loaded on the level, on a store of its own,
// and the given swipes made one at each stop of the path. One Advance() is one frame of play, a
// frame of a swipe included, so two plays of a level go through the same frames.
class WinningPlay {
  public:
    // Every frame, the loading ones included, runs through `runFrame` (by default the game's frame).
    WinningPlay(std::int32_t level, std::span<const Game::Model::SwipeType> swipes,
                FrameRunner runFrame = FrameRunner());
    ~WinningPlay();
    WinningPlay(const WinningPlay&) = delete;
    WinningPlay& operator=(const WinningPlay&) = delete;

    bool Loaded() const { return _loaded; }
    // Starts the level again, as the level-failed window's restart button does (the level, then the result
    // windows closed over it), and plays it again from its first frame.
    void Restart();
    // Runs the next frame of play.
    void Advance();
    // Frames advanced since loading finished.
    int Frames() const { return _frames; }
    bool Won() const { return _won; }
    bool Lost() const { return _lost; }
    bool Ended() const { return _won || _lost; }

  private:
    Engine::MemoryKeyValueStore _store;
    Engine::KeyValueStore* _previousStore;
    Engine::EventToken _levelEvents;
    FrameRunner _runFrame;
    std::vector<Game::Model::SwipeType> _swipes;
    std::size_t _nextSwipe = 0;
    std::optional<Engine::MouseDrag> _gesture;  // the swipe under way
    int _frames = 0;
    bool _loaded = false;
    bool _won = false;
    bool _lost = false;
};

}  // namespace Bench
