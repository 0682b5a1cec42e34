/*
 * Adds a level to a number and answers questions about the next level and the cap from the balance
 * row of the parameter's type. The rows are passed in on each call and not kept. Changing the
 * level leaves the value alone and only raises LevelChanged, so whoever owns the parameter has to
 * recompute the value.
 */
#include "game/Model/Numbers/GameParam.h"

#include <fmt/format.h>

#include <limits>

#include "engine/Core/Log.h"

namespace Game::Model::Numbers {

GameParam::GameParam(Enums::GameParamType type) : _type(type) {}

GameParam::GameParam(Enums::GameParamType type, double value) : _type(type) {
    Init(value);
}

// At the highest level the number stays the same, but LevelChanged is still raised.
void GameParam::IncLevel() {
    _level = NextLevel(_level);
    LevelChanged.Raise();
}

void GameParam::SetLevel(std::int32_t level) {
    _level = level;
    LevelChanged.Raise();
}

void GameParam::CopyFrom(const GameParam& source) {
    // The value goes first, so a handler of its UpdatedEvent still sees the old level.
    BigNumber::CopyFrom(source);
    if (_level != source._level) {
        _level = source._level;
        LevelChanged.Raise();
    }
}

double GameParam::GetNextLvlValue(std::span<const Balance::Progression> progressions) const {
    // Searches directly and not through FindRow, so a missing row logs nothing here. With a cap of
    // 10, level 9 evaluates the formula at 10, while level 10 returns the present value.
    const Balance::Progression* row = Balance::Progression::Find(progressions, _type);
    if (row == nullptr || (row->LevelCap > 0 && row->LevelCap == _level)) {
        return Value();
    }
    return row->GetValue(NextLevel(_level), false);
}

bool GameParam::IsCap(std::span<const Balance::Progression> progressions) const {
    const Balance::Progression* row = FindRow(progressions);
    // A cap of 0 or less caps nothing, as in the formula itself.
    return row != nullptr && row->LevelCap > 0 && _level >= row->LevelCap;
}

std::int32_t GameParam::GetLevelCap(std::span<const Balance::Progression> progressions) const {
    const Balance::Progression* row = FindRow(progressions);
    return row != nullptr ? row->LevelCap : 0;
}

std::string GameParam::ToString() const {
    return fmt::format("({}: {})", Engine::EnumToString(_type), Value());
}

std::int32_t GameParam::NextLevel(std::int32_t level) {
    // Adding 1 to the largest 32-bit value would be signed overflow, which is undefined behaviour.
    return level < std::numeric_limits<std::int32_t>::max() ? level + 1 : level;
}

const Balance::Progression* GameParam::FindRow(std::span<const Balance::Progression> progressions) const {
    const Balance::Progression* row = Balance::Progression::Find(progressions, _type);
    if (row == nullptr) {
        Engine::Log::Error("There is no progression for {}", Engine::EnumToString(_type));
    }
    return row;
}

}  // namespace Game::Model::Numbers
