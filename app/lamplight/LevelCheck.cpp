#include "LevelCheck.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <nlohmann/json.hpp>

#include "ScriptedInput.h"
#include "engine/Core/Log.h"
#include "engine/Input/Input.h"
#include "engine/Scene/Frame.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/JsonText.h"
#include "engine/Store/MemoryKeyValueStore.h"
#include "game/Balance/GameBalance.h"
#include "game/Enums/GameEvents.h"
#include "game/MainScene.h"
#include "game/Model/LoaderModel.h"
#include "game/Model/MapModel.h"
#include "game/Saves/GameSave.h"
#include "game/View/MapView.h"
#include "game/View/Path/PathPoint.h"
#include "game/View/Path/PathView.h"
#include "korvel/Model/Models.h"
#include "korvel/Tools/AppEventsProvider.h"

namespace Lamplight {

namespace {

using Game::Model::SwipeType;
using Korvel::Model::Models;

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kLoadingFrameLimit = 120;
// A level that shows no result this long after its last choice never will (its units have run
// out, or its path has come to a dead end with goals still open).
constexpr float kQuietLimit = 45.0f;  // seconds of play
// The search stops after this many plays of one level, or at this many swipes.
constexpr int kMaxPlays = 200;
constexpr std::size_t kMaxSwipes = 12;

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

// A snapshot that puts the player on `level`.
std::string SnapshotAt(std::int32_t level) {
    nlohmann::ordered_json record = {{"_datas", nlohmann::ordered_json::array({{{"_region", level}}})}};
    nlohmann::ordered_json snapshot = {{"Version", 0},
                                       {"_gameStr", Engine::JsonText::Dump(record)},
                                       {"_timeStr", "01/01/2025 12:00:00"},
                                       {"_versionStr", "1"}};
    return Engine::JsonText::Dump(snapshot);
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

}  // namespace

LevelCheck::Outcome LevelCheck::Play(std::int32_t level, const std::vector<SwipeType>& swipes) {
    Outcome outcome;
    ErrorSink sink;
    Engine::LogSink* previousSink = Engine::Log::SetSink(&sink);
    Engine::MemoryKeyValueStore store;
    store.SetString(Game::Saves::GameSave::KEY, SnapshotAt(level));
    Engine::KeyValueStore* previousStore = Engine::KeyValueStore::SetCurrent(&store);

    bool won = false;
    bool lost = false;
    const auto token = Korvel::Tools::AppEventsProvider::Action.Subscribe(
        [&](Korvel::Tools::EnumValue type, std::span<const Korvel::Tools::AppEventArg>) {
            won = won || type == Korvel::Tools::EnumValue(Game::GameEvents::LevelComplete);
            lost = lost || type == Korvel::Tools::EnumValue(Game::GameEvents::LevelFail);
        });

    Engine::Input::Reset();
    if (Game::MainScene::Load() != nullptr) {
        auto loader = [] { return Models::Get<Game::Model::LoaderModel>(); };
        for (int frame = 0; frame < kLoadingFrameLimit; ++frame) {
            if (loader() != nullptr && loader()->State() == Game::Model::LoaderState::Finished) {
                break;
            }
            Engine::Frame::Run(kFrameTime);
        }
        if (const auto* balance = Game::Balance::GameBalance::Instance()) {
            outcome.MaxLevels = balance->MaxLevels;
        }
        ScriptedInput input;
        std::size_t next = 0;
        float quiet = 0.0f;
        while (!won && !lost && quiet < kQuietLimit) {
            input.Feed();
            Engine::Frame::Run(kFrameTime);
            quiet += kFrameTime;
            const auto* path = MapPath();
            if (won || lost || input.Busy() || path == nullptr) {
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
    }
    if (won || lost) {
        outcome.End = won ? Ending::Won : Ending::Lost;
    }

    Game::MainScene::Unload();
    Engine::Input::Reset();
    Korvel::Tools::AppEventsProvider::Action.Unsubscribe(token);
    Engine::KeyValueStore::SetCurrent(previousStore);
    Engine::Log::SetSink(previousSink);
    outcome.Errors = std::move(sink.Errors);
    return outcome;
}

int LevelCheck::Run(std::ostream& out) {
    const auto began = std::chrono::steady_clock::now();
    int passed = 0;
    int failed = 0;
    int levels = 1;
    for (std::int32_t level = 1; level <= levels; ++level) {
        std::vector<SwipeType> win;
        bool winnable = false;
        bool losable = false;
        std::vector<std::string> errors;
        std::deque<std::vector<SwipeType>> frontier = {{}};
        for (int plays = 0; !frontier.empty() && plays < kMaxPlays && !(winnable && losable); ++plays) {
            std::vector<SwipeType> swipes = std::move(frontier.front());
            frontier.pop_front();
            Outcome outcome = Play(level, swipes);
            levels = std::max(levels, outcome.MaxLevels);
            for (std::string& error : outcome.Errors) {
                if (std::find(errors.begin(), errors.end(), error) == errors.end()) {
                    errors.push_back(std::move(error));
                }
            }
            if (outcome.End == Ending::Won && !winnable) {
                winnable = true;
                win = swipes;
            } else if (outcome.End == Ending::Lost) {
                losable = true;
            } else if (outcome.End == Ending::Choice && swipes.size() < kMaxSwipes) {
                for (SwipeType option : outcome.Options) {
                    std::vector<SwipeType> longer = swipes;
                    longer.push_back(option);
                    frontier.push_back(std::move(longer));
                }
            }
        }
        if (winnable) {
            std::string names;
            for (SwipeType swipe : win) {
                names += names.empty() ? "" : " ";
                names += SwipeName(swipe);
            }
            out << fmt::format("level {}: winnable in {} swipes: {}; losable: {}\n", level, win.size(),
                               names.empty() ? "-" : names, losable ? "yes" : "no");
        } else {
            out << fmt::format("level {}: NOT winnable\n", level);
        }
        for (const std::string& error : errors) {
            out << fmt::format("  error: {}\n", error);
        }
        const bool ok = winnable && losable && errors.empty();
        ++(ok ? passed : failed);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    out << fmt::format("checked {} levels in {:.1f} s\n", levels, seconds);
    out << fmt::format("{} passed, {} failed\n", passed, failed);
    out.flush();
    return failed == 0 ? 0 : 1;
}

}  // namespace Lamplight
