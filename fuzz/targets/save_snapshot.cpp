// The save snapshot as the game finds it in the store at start-up: the text under "snapshot" and,
// after the first zero byte of the input, the text in the backup slot.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "game/Model/GameModel.h"
#include "game/Saves/CitySnapshot.h"
#include "game/Saves/GameSave.h"

using Game::Saves::GameSave;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Prepare();
    Fuzz::StoreScope scope;
    const std::string input = Fuzz::Text(data, size);
    const std::size_t split = input.find('\0');
    scope.Store().SetString(GameSave::KEY, input.substr(0, split));
    if (split != std::string::npos) {
        scope.Store().SetString(GameSave::KEY_BACKUP, input.substr(split + 1));
    }

    auto snapshot = GameSave::LoadAtStartUp();
    Fuzz::Require(snapshot == nullptr || snapshot->Game != nullptr, "a loaded snapshot has a game record");
    if (snapshot == nullptr) {
        return 0;
    }
    // Whatever the game took from the store, it writes back in a form it reads again as the same level.
    const std::int32_t region = snapshot->Game->GetCurrentRegion();
    Fuzz::Require(region >= 1, "a loaded snapshot resumes on a level");
    GameSave::Save(*snapshot);
    auto again = GameSave::Load();
    Fuzz::Require(again != nullptr && again->Game != nullptr, "a written snapshot reads back");
    Fuzz::Require(again->Game->GetCurrentRegion() == region, "a written snapshot keeps its level");
    return 0;
}
