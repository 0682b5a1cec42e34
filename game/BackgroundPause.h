#pragma once

namespace Game {

// Pauses the game while the player cannot see it (the platform reports it in the background): the
// level stands still and the music holds. When the game is seen again, time runs at the scale it had
// before, so a pause the developer keys had set stays set.
class BackgroundPause {
  public:
    BackgroundPause() = default;
    // A game taken down while it is held leaves time running as it found it.
    ~BackgroundPause();
    BackgroundPause(const BackgroundPause&) = delete;
    BackgroundPause& operator=(const BackgroundPause&) = delete;

    // Follows the platform's report; called at the start of the game's frame.
    void Update();
    // Whether the game is held: no play time passes in this frame.
    bool Paused() const { return _paused; }

  private:
    void Pause();
    void Resume();

    bool _paused = false;
    float _timeScale = 1.0f;  // the scale to go on with
};

}  // namespace Game
