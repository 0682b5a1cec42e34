#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Serialization/JsonValueView.h"

namespace Game::Saves {

// Keeps a stored game record within what the game can play: before the record is read, every entry
// whose numbers are out of range for their field (a region below 1, a parameter level below 1, a
// type or state that does not exist, a negative play time or session count) is taken out with one
// error naming it, so that the rest of the record still loads. Type mismatches are left to the
// reader, which refuses them field by field.
class SnapshotRanges {
  public:
    SnapshotRanges() = delete;

    static void Check(nlohmann::ordered_json& record);
    // Why the record holds no level the game can resume (a per-level list with at least one entry
    // that Check keeps), or nothing when it holds one. A record without one cannot be played from
    // where the player was, so it is no better than an unreadable one.
    static std::string LevelProblem(const nlohmann::ordered_json& record);
    // Whether LevelProblem would find nothing, read from the record's text where it stands.
    static bool HasPlayableLevel(Engine::JsonValueView record);
};

}  // namespace Game::Saves
