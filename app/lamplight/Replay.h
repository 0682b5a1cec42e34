#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ScriptedInput.h"
#include "game/Model/SwipeType.h"

namespace Lamplight {

// A replay: timed swipes and taps that the game plays as a player's input, for demos, bug reports
// and checks. One action a line, its time in seconds of play since loading finished:
//
//     # level 1, won with one swipe
//     1.5  swipe forward        # forward, right, left or back
//     9    tap NextButton       # the button of that object name
//
// Blank lines and text after '#' are ignored; times never go backwards.
class Replay {
  public:
    struct Action {
        double Time = 0.0;
        bool IsSwipe = true;
        Game::Model::SwipeType Swipe = Game::Model::SwipeType::Forward;
        std::string Button;
        int Line = 0;
    };

    // Reads a replay file; on failure nothing, with `error` naming the file and the line.
    static std::optional<Replay> Load(const std::string& path, std::string& error);
    static std::optional<Replay> Parse(const std::string& name, const std::string& text, std::string& error);

    const std::vector<Action>& Actions() const { return _actions; }

    // Call before every frame with the frame's delta time: once loading has finished, plays the
    // actions that are due, logging each.
    void BeforeFrame(double deltaTime);
    bool Finished() const { return _next == _actions.size() && !_input.Busy(); }

  private:
    void Play(const Action& action);

    std::string _name;
    std::vector<Action> _actions;
    std::size_t _next = 0;
    double _time = 0.0;
    bool _started = false;
    ScriptedInput _input;
};

}  // namespace Lamplight
