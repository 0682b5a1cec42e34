#include "game/GameTypes.h"

#include "engine/Serialization/ComponentRegistry.h"
#include "game/MainGame.h"
#include "korvel/RegisterTypes.h"

namespace Game {

void RegisterTypes() {
    Korvel::RegisterTypes();
    Engine::ComponentRegistry::Register<MainGame>("MainGame");
}

}  // namespace Game
