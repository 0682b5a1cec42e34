/*
 * Explores a level breadth first. Search keeps a queue of swipe sequences; Play runs one of them
 * in a fresh store and session from the level's start, and its outcome is either an ending, which
 * is counted, or a choice, whose options each put a sequence longer by one swipe in the queue. No
 * game state is kept between plays, so a stop three swipes deep is reached by playing those three
 * again, which relies on the same swipes leading to the same stops.
 */
#include "LevelSolver.h"

#include <algorithm>
#include <deque>

#include "LevelSession.h"
#include "ScriptedInput.h"
#include "engine/Core/Time.h"
#include "engine/Scene/Frame.h"
#include "engine/Store/MemoryKeyValueStore.h"
#include "game/Balance/GameBalance.h"
#include "game/Model/GameModel.h"
#include "game/Saves/GameSave.h"
#include "korvel/Model/Models.h"

namespace Lamplight {

namespace {

using Game::Model::SwipeType;
using Korvel::Model::Models;

// A level that shows no result this long after its last choice never will (its units have run
// out, or its path has come to a dead end with goals still open). Longer than any level plays.
constexpr float kQuietLimit = 120.0f;  // seconds of play
// The search of one level stops after this many plays, and a sequence at this many swipes.
constexpr int kMaxPlays = 600;
constexpr std::size_t kMaxSwipes = 8;

}  // namespace

LevelSolver::Outcome LevelSolver::Play(std::int32_t level, const std::vector<SwipeType>& swipes,
                                       Speed speed) {
    Outcome outcome;
    Engine::MemoryKeyValueStore store;
    // SaveAtLevel is given no store and writes to the current one, so the new store stands in for
    // the length of the call; the session makes it current again for the play.
    Engine::KeyValueStore* previous = Engine::KeyValueStore::SetCurrent(&store);
    Game::Saves::GameSave::SaveAtLevel(level);
    Engine::KeyValueStore::SetCurrent(previous);
    Game::Model::GameModel::MarkEveryTutorialSeen(store);
    {
        LevelSession session(store);
        if (session.Loaded()) {
            if (const auto* balance = Game::Balance::GameBalance::Instance()) {
                outcome.MaxLevels = balance->MaxLevels;
            }
            ScriptedInput input;
            std::size_t next = 0;
            float quiet = 0.0f;
            auto game = Models::Get<Game::Model::GameModel>();
            while (session.Won + session.Lost == 0 && quiet < kQuietLimit) {
                // An impatient player taps fast-forward whenever it is offered.
                if (speed == Speed::Fast && game->CanFastForward() && !game->IsFastForward()) {
                    game->StartFastForward();
                }
                input.Feed();
                // Time is read from the game's clock because a fast-forwarded frame covers more
                // play than kFrameTime: at three times speed, 0.05 s instead of a 60th.
                const float before = Engine::Time::TimeSinceStart();
                Engine::Frame::Run(LevelSession::kFrameTime);
                const float played = Engine::Time::TimeSinceStart() - before;
                quiet += played;
                outcome.Seconds += played;
                // While a swipe is still being fed, the path may not have left its stop yet, and
                // the next swipe could be spent on the same one.
                if (session.Won + session.Lost > 0 || input.Busy()) {
                    continue;
                }
                std::vector<SwipeType> options = session.Options();
                if (options.empty()) {
                    continue;
                }
                if (next == swipes.size() ||
                    std::find(options.begin(), options.end(), swipes[next]) == options.end()) {
                    outcome.End = Ending::Choice;
                    outcome.Options = std::move(options);
                    break;
                }
                input.Swipe(swipes[next++]);
                quiet = 0.0f;
            }
            // With no result and no choice, End keeps its default, Stuck; a session that did not
            // load ends that way too.
            if (session.Won + session.Lost > 0) {
                outcome.End = session.Won > 0 ? Ending::Won : Ending::Lost;
            }
        }
        // Taken inside the block, because the session's sink and the errors in it are gone after
        // it.
        outcome.Errors = session.TakeErrors();
    }
    return outcome;
}

LevelReport LevelSolver::Search(std::int32_t level, Speed speed) {
    LevelReport report;
    report.Level = level;
    // One empty sequence, not an empty queue: the first play makes no swipe and finds the options
    // at the first stop.
    std::deque<std::vector<SwipeType>> frontier = {{}};
    for (int plays = 0; !frontier.empty(); ++plays) {
        if (plays == kMaxPlays) {
            report.Cut += static_cast<int>(frontier.size());
            break;
        }
        std::vector<SwipeType> swipes = std::move(frontier.front());
        frontier.pop_front();
        Outcome outcome = Play(level, swipes, speed);
        report.MaxLevels = std::max(report.MaxLevels, outcome.MaxLevels);
        for (std::string& error : outcome.Errors) {
            if (std::find(report.Errors.begin(), report.Errors.end(), error) == report.Errors.end()) {
                report.Errors.push_back(std::move(error));
            }
        }
        if (outcome.End == Ending::Choice) {
            if (swipes.size() == kMaxSwipes) {
                ++report.Cut;
                continue;
            }
            for (SwipeType option : outcome.Options) {
                std::vector<SwipeType> longer = swipes;
                longer.push_back(option);
                // Longer sequences go to the back: left, at a stop offering left and right, adds
                // left left and left right, played after the other sequences of one swipe.
                frontier.push_back(std::move(longer));
            }
            continue;
        }
        ++report.Endings;
        report.Deepest = std::max(report.Deepest, static_cast<int>(swipes.size()));
        if (outcome.End == Ending::Lost) {
            ++report.Lost;
        } else if (outcome.End == Ending::Stuck) {
            ++report.Stuck;
        } else {
            // Breadth first: the first win found is one of the shortest.
            if (report.Won++ == 0) {
                report.Shortest = swipes;
                report.ShortestSeconds = outcome.Seconds;
            }
            // A win by left left counts for left, one by left right does not count, and a win
            // without swipes has nothing to repeat.
            const bool sameWay = !swipes.empty() && std::all_of(swipes.begin(), swipes.end(),
                                                                [&](SwipeType s) { return s == swipes[0]; });
            if (sameWay && std::find(report.SameWayWins.begin(), report.SameWayWins.end(), swipes[0]) ==
                               report.SameWayWins.end()) {
                report.SameWayWins.push_back(swipes[0]);
            }
        }
    }
    std::sort(report.SameWayWins.begin(), report.SameWayWins.end());
    return report;
}

}  // namespace Lamplight
