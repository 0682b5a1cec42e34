#include "ReplayWriter.h"

#include <fmt/core.h>

#include <cmath>
#include <fstream>
#include <optional>

#include "LevelSession.h"
#include "ScriptedInput.h"
#include "SwipeNames.h"
#include "engine/Scene/Frame.h"
#include "engine/Store/MemoryKeyValueStore.h"
#include "game/Model/GameModel.h"
#include "game/UI/Windows/RateGameWindow.h"
#include "game/UI/Windows/SetCompleteWindow.h"
#include "korvel/Model/Models.h"
#include "korvel/UI/GameUI.h"

namespace Lamplight {

namespace {

using Game::Model::SwipeType;
using Korvel::Model::Models;

// The replay's player waits this long after the game is ready for a swipe or a tap, as a quick
// player would, and leaves this long between two taps (a window's button pops in before it works).
constexpr double kReplayReaction = 0.3;    // seconds
constexpr double kReplayTapSpacing = 0.6;  // seconds
// A level of the replay that has not been won this long after it started never will be.
constexpr double kReplayLevelLimit = 300.0;  // seconds

}  // namespace

bool ReplayWriter::Write(const std::string& file, const std::vector<std::vector<SwipeType>>& wins,
                         std::string& error) {
    std::vector<Action> actions;
    if (!Play(wins, actions, error)) {
        return false;
    }
    std::ofstream out(file, std::ios::trunc);
    out << "# Every level won in turn with its shortest win from the level check, from a new player's\n"
           "# first start (the tutorial's pages first). Written by lamplight --check-levels "
           "--write-replay.\n";
    std::int32_t written = 0;
    for (const Action& action : actions) {
        if (action.Level != written) {
            written = action.Level;
            out << fmt::format("# level {}\n", written);
        }
        out << fmt::format("{:.2f} {} {}\n", action.Time, action.Button.empty() ? "swipe" : "tap",
                           action.Button.empty() ? SwipeName(action.Swipe) : action.Button);
    }
    out.close();
    if (!out) {
        error = fmt::format("{} cannot be written", file);
        return false;
    }
    return true;
}

bool ReplayWriter::Play(const std::vector<std::vector<SwipeType>>& wins, std::vector<Action>& actions,
                        std::string& error) {
    Engine::MemoryKeyValueStore store;  // a new player: no snapshot, the tutorial never seen
    const auto levels = static_cast<std::int32_t>(wins.size());
    LevelSession session(store);
    if (!session.Loaded()) {
        error = "the game did not load";
        return false;
    }
    auto game = Models::Get<Game::Model::GameModel>();
    ScriptedInput input;
    // The time as a replay counts it: seconds of play since loading finished, added before every
    // frame after the first.
    double time = 0.0;
    bool first = true;
    std::optional<Action> pending;
    double lastTap = -kReplayTapSpacing;
    double levelStart = 0.0;
    std::int32_t level = game->LevelNumber();
    std::size_t swipe = 0;
    while (level <= levels) {
        time += first ? 0.0 : LevelSession::kFrameTime;
        first = false;
        if (pending && pending->Time <= time && !input.Busy()) {
            bool played = true;
            if (pending->Button.empty()) {
                input.Swipe(pending->Swipe);
                ++swipe;
            } else if ((played = input.Tap(pending->Button))) {
                lastTap = pending->Time;
            }
            if (played) {
                actions.push_back(*pending);
            }
            pending.reset();
        }
        input.Feed();
        Engine::Frame::Run(LevelSession::kFrameTime);
        if (session.Lost > 0) {
            error = fmt::format("level {} was lost with its winning swipes {}", level,
                                SwipeNames(wins[static_cast<std::size_t>(level - 1)]));
            return false;
        }
        if (game->LevelNumber() != level) {
            level = game->LevelNumber();
            swipe = 0;
            levelStart = time;
        }
        if (time - levelStart > kReplayLevelLimit) {
            error =
                fmt::format("level {} was not won and left {} s after it started", level, kReplayLevelLimit);
            return false;
        }
        if (pending || input.Busy() || level > levels) {
            continue;
        }
        // The moment a quick player acts: a little after the game is ready for it, on a whole
        // hundredth of a second, as the replay file writes it.
        const double at = std::ceil((time + kReplayReaction) * 100.0) / 100.0;
        const auto& path = wins[static_cast<std::size_t>(level - 1)];
        if (ScriptedInput::HasButton("TutorialNextButton")) {
            if (time - lastTap >= kReplayTapSpacing) {
                pending = Action{at, level, "TutorialNextButton"};
            }
        } else if (session.Won >= level) {
            // The rating prompt may come up over the win once, and the end of the set over the last
            // level's; the player closes them first.
            const auto* rate = Korvel::UI::GameUI::Get<Game::UI::Windows::RateGameWindow>();
            const auto* end = Korvel::UI::GameUI::Get<Game::UI::Windows::SetCompleteWindow>();
            const bool over = (rate != nullptr && rate->IsOpened()) || (end != nullptr && end->IsOpened());
            const char* button = over ? "CloseButton" : "NextButton";
            if (ScriptedInput::HasButton(button) && time - lastTap >= kReplayTapSpacing) {
                pending = Action{at, level, button};
            }
        } else if (session.SwipesArePlayed() && swipe < path.size() && !session.Options().empty()) {
            pending = Action{at, level, {}, path[swipe]};
        }
    }
    if (const std::vector<std::string> errors = session.TakeErrors(); !errors.empty()) {
        error = fmt::format("the game logged an error: {}", errors.front());
        return false;
    }
    return true;
}

}  // namespace Lamplight
