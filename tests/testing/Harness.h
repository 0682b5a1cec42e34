#pragma once

#include <memory>

#include "engine/Store/MemoryKeyValueStore.h"

namespace Game {
class MainGame;
}

namespace Testing {

// The real game, headless: the main scene from the project's assets, an in-memory store, fixed
// frames. Tests drive it through the engine's input and read the game's state from its models.
class Harness {
  public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Runs frames of `deltaTime` seconds each.
    void Step(int frames = 1, float deltaTime = kFrameTime);

    Game::MainGame& Main() const { return *_main; }
    Engine::MemoryKeyValueStore& Store() { return _store; }

  private:
    Engine::MemoryKeyValueStore _store;
    Engine::KeyValueStore* _previousStore = nullptr;
    Game::MainGame* _main = nullptr;
};

}  // namespace Testing
