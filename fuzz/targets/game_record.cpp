// The game record inside a snapshot (the text of "_gameStr"), in an otherwise well-formed snapshot.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/Serialization/JsonText.h"
#include "fuzz/FuzzSupport.h"
#include "game/Model/GameModel.h"
#include "game/Saves/CitySnapshot.h"
#include "game/Saves/GameSave.h"

using Game::Saves::GameSave;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Prepare();
    Fuzz::StoreScope scope;
    nlohmann::ordered_json snapshot = nlohmann::ordered_json::object();
    snapshot["Version"] = 0;
    snapshot["_gameStr"] = Fuzz::Text(data, size);
    snapshot["_timeStr"] = "03/07/2024 18:05:09";
    snapshot["_versionStr"] = "1";
    scope.Store().SetString(GameSave::KEY, Engine::JsonText::Dump(snapshot));

    auto loaded = GameSave::Load();
    if (loaded == nullptr) {
        return 0;
    }
    Fuzz::Require(loaded->Game != nullptr, "a loaded snapshot has a game record");
    // Merged into a model of its own, as the loader merges it into the registered one.
    Game::Model::GameModel live;
    live.CopyFrom(*loaded->Game);
    Game::Saves::CitySnapshot written;
    written.Game = loaded->Game;
    GameSave::Save(written);
    auto again = GameSave::Load();
    Fuzz::Require(again != nullptr && again->Game != nullptr, "a written game record reads back");
    Fuzz::Require(again->Game->GetCurrentRegion() == loaded->Game->GetCurrentRegion(),
                  "a written game record keeps its level");
    return 0;
}
