#include "game/GameTypes.h"

#include "engine/Resources/Resources.h"
#include "engine/Serialization/ComponentRegistry.h"
#include "game/GameResources.h"
#include "game/MainGame.h"
#include "game/Tools/LocalizationsContainer.h"
#include "korvel/RegisterTypes.h"

namespace Game {

void RegisterTypes() {
    Korvel::RegisterTypes();
    Engine::ComponentRegistry::Register<MainGame>("MainGame");
    Engine::Resources::RegisterAssetType<GameResources>("GameResources");
    // The game's table, with its extra sheets, takes the framework's name.
    Engine::Resources::RegisterAssetType<Tools::LocalizationsContainer>("LocalizationsContainer");
}

}  // namespace Game
