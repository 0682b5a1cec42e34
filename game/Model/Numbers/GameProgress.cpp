/*
 * Tags a Progress with a type; the choice of constructor also picks its behaviour. The first two
 * check the target whenever it changes, while the last only passes on updates and leaves the type
 * at None.
 */
#include "game/Model/Numbers/GameProgress.h"

#include <utility>

namespace Game::Model::Numbers {

GameProgress::GameProgress(Enums::GameParamType type, std::shared_ptr<BigNumber> target, bool looped)
    : Progress(std::move(target), looped), _type(type) {}

GameProgress::GameProgress(Enums::GameParamType type, std::shared_ptr<BigNumber> current,
                           std::shared_ptr<BigNumber> target, bool looped)
    : Progress(std::move(current), std::move(target), looped), _type(type) {}

GameProgress::GameProgress(std::shared_ptr<BigNumber> current, std::shared_ptr<BigNumber> target)
    : Progress(std::move(current), std::move(target)) {}

}  // namespace Game::Model::Numbers
