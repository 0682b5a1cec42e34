#pragma once

#include <string>
#include <string_view>

#include "engine/Serialization/JsonCheck.h"

namespace Game::Saves {

// Whether GameSave::Load would take a snapshot text, told without reading it into a model, building
// its JSON value or logging: the text and the game record inside it must both be JSON objects that
// JsonText::Parse takes, and the record must hold a level the game can resume. Its buffers are kept
// from one check to the next, so checking the snapshot at every save allocates only while the
// player's record grows.
class SnapshotCheck {
  public:
    bool IsReadable(std::string_view text);

  private:
    Engine::JsonCheck _json;
    std::string _record;
};

}  // namespace Game::Saves
