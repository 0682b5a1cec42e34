/*
 * Turns a text of timed actions into a list and plays it into the game as input. Load limits the
 * file's size and Parse checks it line by line, stopping at the first bad one with its name and
 * line number. BeforeFrame is to be called ahead of every frame: its clock stands still until the
 * game has loaded, then due actions start in file order and the scripted input is fed on.
 */
#include "Replay.h"

#include <fmt/core.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/Core/Log.h"
#include "game/MainGame.h"
#include "game/Model/LoaderModel.h"
#include "korvel/Model/Models.h"

namespace Lamplight {

namespace {

using Game::Model::SwipeType;

// 1,048,576 bytes.
constexpr std::size_t kMaxReplayBytes = 1 << 20;

// Exact, lower-case words, the same ones the level check writes.
std::optional<SwipeType> SwipeNamed(const std::string& name) {
    if (name == "forward")
        return SwipeType::Forward;
    if (name == "right")
        return SwipeType::Right;
    if (name == "left")
        return SwipeType::Left;
    if (name == "back")
        return SwipeType::Back;
    return std::nullopt;
}

bool Loaded() {
    auto loader = Korvel::Model::Models::Get<Game::Model::LoaderModel>();
    return loader != nullptr && loader->State() == Game::Model::LoaderState::Finished;
}

}  // namespace

std::optional<Replay> Replay::Load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = fmt::format("{}: cannot be opened", path);
        return std::nullopt;
    }
    // One byte more than allowed is asked for: a file of exactly the limit passes, and a longer
    // one is recognised without reading all of it.
    std::string text(kMaxReplayBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > kMaxReplayBytes) {
        error = fmt::format("{}: longer than {} bytes; a replay is a short list of actions", path,
                            kMaxReplayBytes);
        return std::nullopt;
    }
    return Parse(path, text, error);
}

std::optional<Replay> Replay::Parse(const std::string& name, const std::string& text, std::string& error) {
    Replay replay;
    replay._name = name;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a '#' find returns npos and the whole line is kept. Blank and comment lines are
        // skipped below but still counted, so the numbers in messages match the file.
        std::istringstream in(line.substr(0, line.find('#')));
        std::vector<std::string> words;
        for (std::string word; in >> word;) {
            words.push_back(word);
        }
        if (words.empty()) {
            continue;
        }
        auto fail = [&](const std::string& why) {
            error = fmt::format("{}:{}: {}", name, number, why);
            return std::nullopt;
        };
        Action action;
        action.Line = number;
        std::istringstream time(words[0]);
        // The whole word must be used up: "1.5s" reads as 1.5 but leaves the "s", so eof is not
        // reached and the line is refused.
        if (!(time >> action.Time) || !time.eof() || !std::isfinite(action.Time) || action.Time < 0.0) {
            return fail(fmt::format("'{}' is not a time in seconds", words[0]));
        }
        // Equal times are allowed. The order lets BeforeFrame look at the next action alone.
        if (!replay._actions.empty() && action.Time < replay._actions.back().Time) {
            return fail(fmt::format("{} s comes before the line above ({} s); times never go backwards",
                                    action.Time, replay._actions.back().Time));
        }
        if (words.size() != 3 || (words[1] != "swipe" && words[1] != "tap")) {
            return fail("an action is 'TIME swipe forward|right|left|back' or 'TIME tap BUTTON'");
        }
        if (words[1] == "swipe") {
            auto swipe = SwipeNamed(words[2]);
            if (!swipe) {
                return fail(fmt::format("'{}' is not a swipe: forward, right, left or back", words[2]));
            }
            action.Swipe = *swipe;
        } else {
            action.IsSwipe = false;
            action.Button = words[2];
        }
        replay._actions.push_back(std::move(action));
    }
    return replay;
}

void Replay::BeforeFrame(double deltaTime) {
    // The first frame after loading is time 0; its deltaTime is not added.
    if (!_started) {
        if (!Loaded()) {
            return;
        }
        _started = true;
    } else {
        _time += deltaTime;
    }
    // An action that falls due while the last gesture is still being fed waits for it, so it may
    // start late but never out of order.
    while (_next < _actions.size() && !_input.Busy() && _actions[_next].Time <= _time) {
        Play(_actions[_next++]);
    }
    // Called on every frame once started, since a gesture under way needs feeding when no new
    // action is due.
    _input.Feed();
}

void Replay::Play(const Action& action) {
    if (action.IsSwipe) {
        Engine::Log::Info("replay {:.2f} s: swipe {}", _time, Engine::EnumToString(action.Swipe));
        _input.Swipe(action.Swipe);
        return;
    }
    // A missing button does not stop the replay: it is logged with its line in the file, and the
    // next action follows.
    if (_input.Tap(action.Button)) {
        Engine::Log::Info("replay {:.2f} s: tap {}", _time, action.Button);
    } else {
        Engine::Log::Error("{}:{}: there is no button '{}' on screen at {:.2f} s; the tap is skipped", _name,
                           action.Line, action.Button, _time);
    }
}

}  // namespace Lamplight
