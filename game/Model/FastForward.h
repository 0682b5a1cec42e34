#pragma once

#include "engine/Core/Ref.h"

namespace Game::View::Path {
class PathView;
}

namespace Game::Model {

// Skips the wait: the level runs at three times speed from the player's tap until the path stops at
// a junction (the speed drops back in the same step, so a choice is never rushed), the level ends,
// or the next level starts. Each frame runs three steps of the game instead of one, each of a
// frame's length, so the level plays out step for step as it does at normal speed: a longer step
// would let a leader pass through a unit it should have run into.
class FastForward {
  public:
    static constexpr int kSpeed = 3;  // steps of play in every frame

    FastForward() = default;
    ~FastForward();
    FastForward(const FastForward&) = delete;
    FastForward& operator=(const FastForward&) = delete;

    // Follows the path of a new level: its next stop ends the fast run.
    void Watch(View::Path::PathView& path);
    void Start();
    // Back to normal speed; nothing changes when it is not on.
    void Stop();
    bool IsOn() const { return _on; }

  private:
    bool _on = false;
};

}  // namespace Game::Model
