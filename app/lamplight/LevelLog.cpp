/*
 * Listens to the game's events from construction to destruction of a LevelLog and turns level
 * starts, wins and losses into log lines. The handler keeps no state: the level number comes with
 * the event, the cause of a loss from the game model.
 */
#include "LevelLog.h"

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "engine/Core/Log.h"
#include "game/Enums/GameEvents.h"
#include "game/Model/GameModel.h"
#include "korvel/Model/Models.h"
#include "korvel/Tools/AppEventsProvider.h"

namespace Lamplight {
namespace {

using Game::GameEvents;
using Korvel::Tools::AppEventArg;
using Korvel::Tools::AppEventsProvider;
using Korvel::Tools::EnumValue;

// Why the level being played was lost, in English.
std::string LossCause() {
    const auto game = Korvel::Model::Models::Get<Game::Model::GameModel>();
    return game != nullptr ? game->LastLossCause().Describe() : "no cause given";
}

void OnEvent(EnumValue type, std::span<const AppEventArg> values) {
    // Events of other enum types may come through the same subscription; they are dropped before
    // As reads the value as a GameEvents.
    if (!type.Is<GameEvents>()) {
        return;
    }
    std::string what;
    switch (type.As<GameEvents>()) {
        case GameEvents::LevelStart:
            what = "started";
            break;
        case GameEvents::LevelComplete:
            what = "complete";
            break;
        case GameEvents::LevelFail:
            what = "failed: " + LossCause();
            break;
        default:
            return;
    }
    // An event with no values, or whose first value is not an int32, is logged as level 0.
    const auto* level = values.empty() ? nullptr : std::get_if<std::int32_t>(&values[0]);
    Engine::Log::Info("Level {} {}", level != nullptr ? *level : 0, what);
}

}  // namespace

LevelLog::LevelLog() : _token(AppEventsProvider::Action.Subscribe(&OnEvent)) {}

LevelLog::~LevelLog() {
    AppEventsProvider::Action.Unsubscribe(_token);
}

}  // namespace Lamplight
