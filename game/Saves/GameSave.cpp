#include "game/Saves/GameSave.h"

#include <algorithm>

namespace Game::Saves {

using Model::Numbers::BigNumber;
using Model::Numbers::GameParam;
using Model::Numbers::GameProgress;

namespace {

template <class T>
std::shared_ptr<T> FirstOfType(const std::vector<std::shared_ptr<T>>& list, Enums::GameParamType type) {
    auto it =
        std::find_if(list.begin(), list.end(), [type](const auto& item) { return item->Type() == type; });
    return it != list.end() ? *it : nullptr;
}

}  // namespace

void GameSave::CopyFrom(std::vector<std::shared_ptr<GameParam>>& destination,
                        const std::vector<std::shared_ptr<GameParam>>& source) {
    for (const auto& stored : source) {
        auto param = FirstOfType(destination, stored->Type());
        if (param == nullptr) {
            param = destination.emplace_back(std::make_shared<GameParam>(stored->Type()));
        }
        param->CopyFrom(*stored);
    }
}

void GameSave::CopyFrom(std::vector<std::shared_ptr<GameProgress>>& destination,
                        const std::vector<std::shared_ptr<GameProgress>>& source) {
    for (const auto& stored : source) {
        auto progress = FirstOfType(destination, stored->Type());
        if (progress == nullptr) {
            progress = destination.emplace_back(std::make_shared<GameProgress>(
                stored->Type(), std::make_shared<BigNumber>(stored->TargetValue()), stored->Looped()));
        }
        progress->CopyFrom(*stored);
    }
}

}  // namespace Game::Saves
