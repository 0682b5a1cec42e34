/*
 * Holds a region's parameters and progresses in two lists that are searched from the front by
 * type, so the first match wins. Lookups hand out shared pointers to the stored objects: a change
 * made through one is a change to this record.
 */
#include "game/Model/GameData.h"

#include <limits>

#include "game/Saves/GameSave.h"

namespace Game::Model {

using Enums::GameParamType;
using Numbers::GameParam;
using Numbers::GameProgress;

GameData::GameData() = default;

GameData::GameData(std::int32_t region) : _region(region) {
    _params.push_back(std::make_shared<GameParam>(GameParamType::Soft, 0.0));
}

void GameData::IncRegion() {
    // At 2147483647 the number stays put, since going past the top of a signed integer is
    // undefined. The save below runs in either case.
    if (_region < std::numeric_limits<std::int32_t>::max()) {
        ++_region;
    }
    Saves::GameSave::Save();
}

std::shared_ptr<GameParam> GameData::FindParam(GameParamType type) const {
    for (const auto& param : _params) {
        if (param->Type() == type) {
            return param;
        }
    }
    return nullptr;
}

std::shared_ptr<GameParam> GameData::GetParam(GameParamType type, bool createIfNotExists) {
    // Returns at once when a parameter was found, or when none was found and none is wanted, which
    // gives null and leaves the list unchanged.
    if (auto param = FindParam(type); param != nullptr || !createIfNotExists) {
        return param;
    }
    return _params.emplace_back(std::make_shared<GameParam>(type));
}

bool GameData::HasParam(GameParamType type) const {
    return FindParam(type) != nullptr;
}

std::shared_ptr<GameProgress> GameData::CreateProgress(GameParamType type,
                                                       std::shared_ptr<Numbers::BigNumber> target,
                                                       bool looped) {
    // Appends without looking for an existing progress. With two of one type, GetProgress keeps
    // returning the older.
    return _progresses.emplace_back(std::make_shared<GameProgress>(type, std::move(target), looped));
}

std::shared_ptr<GameProgress> GameData::GetProgress(GameParamType type) const {
    for (const auto& progress : _progresses) {
        if (progress->Type() == type) {
            return progress;
        }
    }
    return nullptr;
}

std::vector<GameParamType> GameData::GetCurrentParams() const {
    std::vector<GameParamType> types;
    types.reserve(_params.size());
    for (const auto& param : _params) {
        types.push_back(param->Type());
    }
    return types;
}

void GameData::CopyFrom(const GameData& source) {
    Saves::GameSave::CopyFrom(_params, source._params);
    Saves::GameSave::CopyFrom(_progresses, source._progresses);
}

}  // namespace Game::Model
