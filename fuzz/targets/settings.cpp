// The player's settings text under "settings".
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "game/GameSettings.h"

using Game::GameSettings;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Prepare();
    Fuzz::StoreScope scope;
    scope.Store().SetString(GameSettings::KEY, Fuzz::Text(data, size));
    GameSettings::Load();
    // A switch the player sets is written anew, whatever the stored text was, and reads back.
    const bool music = !GameSettings::Instance().IsMuteMusic();
    GameSettings::Instance().SetMuteMusic(music);
    GameSettings::Load();
    Fuzz::Require(GameSettings::Instance().IsMuteMusic() == music, "a set switch reads back");
    return 0;
}
