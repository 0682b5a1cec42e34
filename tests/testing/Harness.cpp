#include "tests/testing/Harness.h"

#include <gtest/gtest.h>

#include "engine/Input/Input.h"
#include "engine/Platform/Application.h"
#include "engine/Scene/Frame.h"
#include "engine/Scene/GameObject.h"
#include "game/MainGame.h"
#include "game/MainScene.h"

namespace Testing {

Harness::Harness() {
    Game::MainScene::Unload();
    Engine::Input::Reset();
    Engine::Application::SetAssetsPath(LAMPLIGHT_ASSETS_DIR);
    _previousStore = Engine::KeyValueStore::SetCurrent(&_store);
    Engine::GameObject* scene = Game::MainScene::Load();
    EXPECT_NE(scene, nullptr) << "the main scene must load";
    if (scene != nullptr) {
        _main = scene->GetComponent<Game::MainGame>();
    }
    EXPECT_NE(_main, nullptr) << "the main scene carries MainGame";
}

Harness::~Harness() {
    Game::MainScene::Unload();
    Engine::Input::Reset();
    Engine::KeyValueStore::SetCurrent(_previousStore);
}

void Harness::Step(int frames, float deltaTime) {
    for (int i = 0; i < frames; ++i) {
        Engine::Frame::Run(deltaTime);
    }
}

}  // namespace Testing
