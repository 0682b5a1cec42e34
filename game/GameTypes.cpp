#include "game/GameTypes.h"

#include "engine/Resources/Resources.h"
#include "engine/Serialization/ComponentRegistry.h"
#include "game/Balance/GameBalance.h"
#include "game/Balance/GameHouses.h"
#include "game/GameSounds.h"
#include "game/MainGame.h"
#include "korvel/RegisterTypes.h"

namespace Game {

void RegisterTypes() {
    Korvel::RegisterTypes();
    Engine::ComponentRegistry::Register<MainGame>("MainGame");
    Engine::ComponentRegistry::Register<GameSounds>("GameSounds");
    Engine::Resources::RegisterAssetType<Balance::GameBalance>("GameBalance");
    Engine::Resources::RegisterAssetType<Balance::GameHouses>("GameHouses");
}

}  // namespace Game
