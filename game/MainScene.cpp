/*
 * Builds the game's scene from its template and tears the whole run down again, in an order where
 * users go before what they use.
 */
#include "game/MainScene.h"

#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Resources/Resources.h"
#include "engine/Scene/Scene.h"
#include "engine/Serialization/Instantiate.h"
#include "engine/Tween/Tweens.h"
#include "game/Ad/AdMessages.h"
#include "game/GameTypes.h"
#include "game/Model/LevelScreens.h"
#include "korvel/Localization/Localization.h"
#include "korvel/Model/Models.h"
#include "korvel/Pooling/Pool.h"
#include "korvel/Prefabs.h"
#include "korvel/UI/GameUI.h"

namespace Game {

Engine::GameObject* MainScene::Load() {
    // Has to come before LoadTemplate: the template names components that must be known by then.
    RegisterTypes();
    Engine::GameObject* scene = Engine::Resources::LoadTemplate(kPath);
    if (scene == nullptr) {
        Engine::Log::Error("The main scene '{}' could not be loaded; the game cannot start", kPath);
        return nullptr;
    }
    return Engine::Instantiate(*scene, nullptr);
}

void MainScene::Unload() {
    // Tweens stop while the objects they may move still exist; the scene is cleared next, ahead of
    // the models, pools and assets its objects rely on.
    Engine::Tweens::KillAll();
    Engine::Scene::Active().Clear();
    Korvel::UI::GameUI::Reset();
    Model::LevelScreens::SetCurrent(nullptr);
    Ad::AdMessages::SetCurrent(nullptr);
    Korvel::Localization::Localization::Reset();
    Korvel::Model::Models::Clear();
    Korvel::Pooling::Pool::Reset();
    Korvel::Prefabs::Reset();
    Engine::Resources::UnloadAll();
    Engine::Time::Reset();
}

}  // namespace Game
