#include "LevelCheck.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <fstream>
#include <optional>

#include "ScriptedInput.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Input/Input.h"
#include "engine/Scene/Frame.h"
#include "engine/Scene/GameObject.h"
#include "engine/Store/MemoryKeyValueStore.h"
#include "game/Balance/GameBalance.h"
#include "game/Enums/GameEvents.h"
#include "game/MainScene.h"
#include "game/Model/GameModel.h"
#include "game/Model/InputModel.h"
#include "game/Model/LoaderModel.h"
#include "game/Model/MapModel.h"
#include "game/Saves/GameSave.h"
#include "game/UI/Windows/RateGameWindow.h"
#include "game/UI/Windows/SetCompleteWindow.h"
#include "game/View/MapView.h"
#include "game/View/Path/PathPoint.h"
#include "game/View/Path/PathView.h"
#include "korvel/Model/Models.h"
#include "korvel/Tools/AppEventsProvider.h"
#include "korvel/UI/GameUI.h"

namespace Lamplight {

namespace {

using Game::Model::SwipeType;
using Korvel::Model::Models;

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kLoadingFrameLimit = 120;
// A level that shows no result this long after its last choice never will (its units have run
// out, or its path has come to a dead end with goals still open). Longer than any level plays.
constexpr float kQuietLimit = 120.0f;  // seconds of play
// The search of one level stops after this many plays, and a sequence at this many swipes.
constexpr int kMaxPlays = 600;
constexpr std::size_t kMaxSwipes = 8;

// The replay's player waits this long after the game is ready for a swipe or a tap, as a quick
// player would, and leaves this long between two taps (a window's button pops in before it works).
constexpr double kReplayReaction = 0.3;    // seconds
constexpr double kReplayTapSpacing = 0.6;  // seconds
// A level of the replay that has not been won this long after it started never will be.
constexpr double kReplayLevelLimit = 300.0;  // seconds

const char* SwipeName(SwipeType swipe) {
    switch (swipe) {
        case SwipeType::Forward:
            return "forward";
        case SwipeType::Right:
            return "right";
        case SwipeType::Left:
            return "left";
        case SwipeType::Back:
            break;
    }
    return "back";
}

std::string SwipeNames(const std::vector<SwipeType>& swipes) {
    std::string names;
    for (SwipeType swipe : swipes) {
        names += names.empty() ? "" : " ";
        names += SwipeName(swipe);
    }
    return names.empty() ? "-" : names;
}

// Keeps what the game logs as errors; everything else is dropped.
class ErrorSink final : public Engine::LogSink {
  public:
    void Write(const Engine::LogEntry& entry) override {
        if (entry.Level == Engine::LogLevel::Error) {
            Errors.push_back(entry.Message);
        }
    }
    std::vector<std::string> Errors;
};

// The game loaded headless on a store of its own, with the level events it raises counted.
class Session {
  public:
    explicit Session(Engine::MemoryKeyValueStore& store)
        : _previousSink(Engine::Log::SetSink(&_sink)),
          _previousStore(Engine::KeyValueStore::SetCurrent(&store)) {
        _token = Korvel::Tools::AppEventsProvider::Action.Subscribe(
            [this](Korvel::Tools::EnumValue type, std::span<const Korvel::Tools::AppEventArg>) {
                Won += type == Korvel::Tools::EnumValue(Game::GameEvents::LevelComplete) ? 1 : 0;
                Lost += type == Korvel::Tools::EnumValue(Game::GameEvents::LevelFail) ? 1 : 0;
                Started += type == Korvel::Tools::EnumValue(Game::GameEvents::LevelStart) ? 1 : 0;
            });
        Engine::Input::Reset();
        if (Game::MainScene::Load() == nullptr) {
            return;
        }
        auto loader = [] { return Models::Get<Game::Model::LoaderModel>(); };
        for (int frame = 0; frame < kLoadingFrameLimit; ++frame) {
            if (loader() != nullptr && loader()->State() == Game::Model::LoaderState::Finished) {
                _loaded = true;
                break;
            }
            Engine::Frame::Run(kFrameTime);
        }
    }
    ~Session() {
        Game::MainScene::Unload();
        Engine::Input::Reset();
        Korvel::Tools::AppEventsProvider::Action.Unsubscribe(_token);
        Engine::KeyValueStore::SetCurrent(_previousStore);
        Engine::Log::SetSink(_previousSink);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool Loaded() const { return _loaded; }
    std::vector<std::string> TakeErrors() { return std::move(_sink.Errors); }

    int Won = 0;
    int Lost = 0;
    int Started = 0;

  private:
    ErrorSink _sink;
    Engine::LogSink* _previousSink;
    Engine::KeyValueStore* _previousStore;
    Engine::EventToken _token;
    bool _loaded = false;
};

Game::View::Path::PathView* MapPath() {
    auto map = Models::Get<Game::Model::MapModel>();
    Game::View::MapView* view = map != nullptr ? map->View() : nullptr;
    return view != nullptr ? view->Path() : nullptr;
}

// The swipes the player may make now: the visible arrows of the junction the path waits at.
std::vector<SwipeType> Options(const Game::View::Path::PathView& path) {
    std::vector<SwipeType> options;
    const Game::View::Path::PathPoint* junction = path.CurrentPathPoint();
    if (path.PathState() != Game::View::Path::PathState::Stopped || junction == nullptr) {
        return options;
    }
    for (const auto& way : junction->Ways()) {
        const Engine::Transform* arrow = way.Arrow.Get();
        if (arrow != nullptr && arrow->GetGameObject().ActiveInHierarchy() &&
            std::find(options.begin(), options.end(), way.SwipeType) == options.end()) {
            options.push_back(way.SwipeType);
        }
    }
    return options;
}

bool SwipesArePlayed() {
    auto input = Models::Get<Game::Model::InputModel>();
    return input != nullptr && input->GameState() == Game::Model::GameState::Play;
}

// The row of the report table for one level.
std::string Row(const LevelCheck::Report& report) {
    std::vector<std::string> verdict;
    if (!report.Winnable()) {
        verdict.emplace_back("NOT winnable");
    }
    if (!report.Losable()) {
        verdict.emplace_back("NOT losable");
    }
    if (report.WonTheSameWay()) {
        std::vector<SwipeType> ways = report.SameWayWins;
        verdict.push_back(fmt::format("FLAGGED: always {} wins", SwipeNames(ways)));
    }
    if (report.WonAnyWay()) {
        verdict.emplace_back("FLAGGED: every ending wins");
    }
    if (!report.Errors.empty()) {
        verdict.push_back(fmt::format("{} errors", report.Errors.size()));
    }
    if (!report.SpeedDifference.empty()) {
        verdict.push_back("SPEED CHANGES IT: " + report.SpeedDifference);
    }
    std::string joined;
    for (const std::string& part : verdict) {
        joined += joined.empty() ? part : "; " + part;
    }
    const std::string shortest =
        report.Winnable() ? fmt::format("{}: {}", report.Shortest.size(), SwipeNames(report.Shortest)) : "-";
    const std::string wonAfter = report.Winnable() ? fmt::format("{:.1f} s", report.ShortestSeconds) : "-";
    // Counts of a tree cut at the search's limits are the least there are: marked with a "+".
    const char* more = report.Cut > 0 ? "+" : "";
    return fmt::format("{:>5}  {:>7}  {:>4}  {:>4}  {:>5}  {:<44} {:>9}  {}", report.Level,
                       fmt::format("{}{}", report.Endings, more), fmt::format("{}{}", report.Won, more),
                       report.Lost, report.Stuck, shortest, wonAfter, joined.empty() ? "ok" : joined);
}

// What a level's endings at one speed have that they do not at the other, or empty. The seconds are
// left out: the check sees the end of a level only at the end of a frame, which at three times speed
// holds three steps.
std::string Difference(const LevelCheck::Report& shown, const LevelCheck::Report& other) {
    std::vector<std::string> parts;
    const auto compare = [&](const char* what, int a, int b) {
        if (a != b) {
            parts.push_back(fmt::format("{} {} against {}", what, a, b));
        }
    };
    compare("endings", shown.Endings, other.Endings);
    compare("won", shown.Won, other.Won);
    compare("lost", shown.Lost, other.Lost);
    compare("stuck", shown.Stuck, other.Stuck);
    if (shown.Shortest != other.Shortest) {
        parts.push_back(fmt::format("shortest win {} against {}", SwipeNames(shown.Shortest),
                                    SwipeNames(other.Shortest)));
    }
    std::string joined;
    for (const std::string& part : parts) {
        joined += joined.empty() ? part : ", " + part;
    }
    return joined;
}

}  // namespace

LevelCheck::Outcome LevelCheck::Play(std::int32_t level, const std::vector<SwipeType>& swipes, Speed speed) {
    Outcome outcome;
    Engine::MemoryKeyValueStore store;
    Engine::KeyValueStore* previous = Engine::KeyValueStore::SetCurrent(&store);
    Game::Saves::GameSave::SaveAtLevel(level);
    Engine::KeyValueStore::SetCurrent(previous);
    Game::Model::GameModel::MarkEveryTutorialSeen(store);
    {
        Session session(store);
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
                const float before = Engine::Time::TimeSinceStart();
                Engine::Frame::Run(kFrameTime);
                const float played = Engine::Time::TimeSinceStart() - before;
                quiet += played;
                outcome.Seconds += played;
                const auto* path = MapPath();
                if (session.Won + session.Lost > 0 || input.Busy() || path == nullptr) {
                    continue;
                }
                std::vector<SwipeType> options = Options(*path);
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
            if (session.Won + session.Lost > 0) {
                outcome.End = session.Won > 0 ? Ending::Won : Ending::Lost;
            }
        }
        outcome.Errors = session.TakeErrors();
    }
    return outcome;
}

LevelCheck::Report LevelCheck::Search(std::int32_t level, Speed speed) {
    Report report;
    report.Level = level;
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

bool LevelCheck::WriteReplay(const std::string& file, const std::vector<std::vector<SwipeType>>& wins,
                             std::string& error) {
    struct Action {
        double Time = 0.0;
        std::int32_t Level = 0;
        std::string Button;  // empty for a swipe
        SwipeType Swipe = SwipeType::Forward;
    };
    std::vector<Action> actions;
    Engine::MemoryKeyValueStore store;  // a new player: no snapshot, the tutorial never seen
    const auto levels = static_cast<std::int32_t>(wins.size());
    {
        Session session(store);
        if (!session.Loaded()) {
            error = "the game did not load";
            return false;
        }
        auto game = Models::Get<Game::Model::GameModel>();
        ScriptedInput input;
        // The time as a replay counts it: seconds of play since loading finished, added before
        // every frame after the first.
        double time = 0.0;
        bool first = true;
        std::optional<Action> pending;
        double lastTap = -kReplayTapSpacing;
        double levelStart = 0.0;
        std::int32_t level = game->LevelNumber();
        std::size_t swipe = 0;
        while (level <= levels) {
            time += first ? 0.0 : kFrameTime;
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
            Engine::Frame::Run(kFrameTime);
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
                error = fmt::format("level {} was not won and left {} s after it started", level,
                                    kReplayLevelLimit);
                return false;
            }
            if (pending || input.Busy() || level > levels) {
                continue;
            }
            // The moment a quick player acts: a little after the game is ready for it, on a
            // whole hundredth of a second, as the replay file writes it.
            const double at = std::ceil((time + kReplayReaction) * 100.0) / 100.0;
            const auto& path = wins[static_cast<std::size_t>(level - 1)];
            const auto* mapPath = MapPath();
            if (ScriptedInput::HasButton("TutorialNextButton")) {
                if (time - lastTap >= kReplayTapSpacing) {
                    pending = Action{at, level, "TutorialNextButton"};
                }
            } else if (session.Won >= level) {
                // The rating prompt may come up over the win once, and the end of the set over the
                // last level's; the player closes them first.
                const auto* rate = Korvel::UI::GameUI::Get<Game::UI::Windows::RateGameWindow>();
                const auto* end = Korvel::UI::GameUI::Get<Game::UI::Windows::SetCompleteWindow>();
                const bool over =
                    (rate != nullptr && rate->IsOpened()) || (end != nullptr && end->IsOpened());
                const char* button = over ? "CloseButton" : "NextButton";
                if (ScriptedInput::HasButton(button) && time - lastTap >= kReplayTapSpacing) {
                    pending = Action{at, level, button};
                }
            } else if (SwipesArePlayed() && mapPath != nullptr && swipe < path.size() &&
                       !Options(*mapPath).empty()) {
                pending = Action{at, level, {}, path[swipe]};
            }
        }
        if (const std::vector<std::string> errors = session.TakeErrors(); !errors.empty()) {
            error = fmt::format("the game logged an error: {}", errors.front());
            return false;
        }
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

int LevelCheck::Run(std::ostream& out, const std::string& replayFile, Speed shown) {
    const auto began = std::chrono::steady_clock::now();
    int passed = 0;
    int failed = 0;
    int levels = 1;
    std::vector<std::vector<SwipeType>> wins;
    out << fmt::format("{:>5}  {:>7}  {:>4}  {:>4}  {:>5}  {:<44} {:>9}  {}\n", "level", "endings", "won",
                       "lost", "stuck", "shortest win", "won after", "verdict");
    for (std::int32_t level = 1; level <= levels; ++level) {
        Report report = Search(level, shown);
        const Report other = Search(level, shown == Speed::Normal ? Speed::Fast : Speed::Normal);
        report.SpeedDifference = Difference(report, other);
        levels = std::max(levels, report.MaxLevels);
        out << Row(report) << "\n";
        for (const std::string& error : report.Errors) {
            out << fmt::format("       error: {}\n", error);
        }
        ++(report.Passed() ? passed : failed);
        wins.push_back(report.Shortest);
        out.flush();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    out << fmt::format("checked {} levels at both speeds in {:.1f} s; the table is at {}\n", levels, seconds,
                       shown == Speed::Normal ? "normal speed" : "three times speed");
    out << fmt::format("{} passed, {} failed\n", passed, failed);
    if (!replayFile.empty()) {
        std::string error;
        if (failed > 0) {
            out << fmt::format("no replay written to {}: not every level passed\n", replayFile);
        } else if (!WriteReplay(replayFile, wins, error)) {
            out << fmt::format("no replay written to {}: {}\n", replayFile, error);
            failed = std::max(failed, 1);
        } else {
            out << fmt::format("replay of the whole set written to {}\n", replayFile);
        }
    }
    out.flush();
    return failed == 0 ? 0 : 1;
}

}  // namespace Lamplight
