#pragma once

namespace Engine {
class GameObject;
}

namespace Game {

// Loading the game's one scene, and taking everything down again (at exit, and between tests).
class MainScene {
  public:
    static constexpr const char* kPath = "Scenes/Main";

    // Registers the game's types, then copies the main scene into the scene; its MainGame starts the
    // loader on the first frame. Returns nullptr (with the error logged) when the scene asset is
    // missing or broken.
    static Engine::GameObject* Load();

    // Removes every object and forgets every model, pooled view, template index and loaded asset, so
    // that the next Load starts as a fresh run would.
    static void Unload();
};

}  // namespace Game
