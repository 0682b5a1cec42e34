/*
 * Registers the game's asset types, then Sheetloomr under the name its TypeName() returns.
 */
#include "sheetloom/SheetloomTypes.h"

#include "engine/Resources/Resources.h"
#include "game/GameTypes.h"
#include "sheetloom/Sheetloomr.h"

namespace Sheetloom {

void RegisterTypes() {
    Game::RegisterTypes();
    Engine::Resources::RegisterAssetType<Sheetloomr>("Sheetloomr");
}

}  // namespace Sheetloom
