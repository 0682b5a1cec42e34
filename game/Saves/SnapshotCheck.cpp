/*
 * Checks in two stages, because the game record is JSON held as an escaped string inside the
 * snapshot's JSON: the outer text first, then `_gameStr`, unescaped into a reused buffer.
 */
#include "game/Saves/SnapshotCheck.h"

#include "engine/Serialization/JsonValueView.h"
#include "game/Saves/SnapshotRanges.h"

namespace Game::Saves {

bool SnapshotCheck::IsReadable(std::string_view text) {
    if (!_json.Accepts(text)) {
        return false;
    }
    const auto snapshot = Engine::JsonValueView::Root(text);
    const auto game = snapshot.Member("_gameStr");
    if (!snapshot.IsObject() || !game || !game->IsString()) {
        return false;
    }
    // The unescaped text is appended, so the previous record must go first.
    _record.clear();
    Engine::JsonCheck::AppendUnescaped(game->Text(), _record);
    if (!_json.Accepts(_record)) {
        return false;
    }
    const auto record = Engine::JsonValueView::Root(_record);
    return record.IsObject() && SnapshotRanges::HasPlayableLevel(record);
}

}  // namespace Game::Saves
