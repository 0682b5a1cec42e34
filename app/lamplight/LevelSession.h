#pragma once

#include <string>
#include <vector>

#include "engine/Core/Event.h"
#include "engine/Core/Log.h"
#include "game/Model/SwipeType.h"

namespace Engine {
class KeyValueStore;
class MemoryKeyValueStore;
}  // namespace Engine

namespace Lamplight {

// The game loaded headless on a store of its own, as the level check plays it: the level events it
// raises are counted and the errors it logs kept, for the check to judge a play by; everything else
// it logs is dropped, so that the check's table is all it prints. The store and the log are the
// caller's again when the session ends.
class LevelSession {
  public:
    // Each frame is this long, in seconds of play.
    static constexpr float kFrameTime = 1.0f / 60.0f;

    explicit LevelSession(Engine::MemoryKeyValueStore& store);
    ~LevelSession();
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    // Whether the game finished loading.
    bool Loaded() const { return _loaded; }
    // The errors logged so far, handed over once.
    std::vector<std::string> TakeErrors() { return std::move(_sink.Errors); }
    // The swipes the player may make now: the visible arrows of the junction the path waits at.
    std::vector<Game::Model::SwipeType> Options() const;
    // Whether the game is in play, where swipes steer the path.
    bool SwipesArePlayed() const;

    int Won = 0;
    int Lost = 0;

  private:
    // Keeps what the game logs as errors; everything else is dropped.
    class ErrorSink final : public Engine::LogSink {
      public:
        void Write(const Engine::LogEntry& entry) override;
        std::vector<std::string> Errors;
    };

    ErrorSink _sink;
    Engine::LogSink* _previousSink;
    Engine::KeyValueStore* _previousStore;
    Engine::EventToken _token;
    bool _loaded = false;
};

}  // namespace Lamplight
