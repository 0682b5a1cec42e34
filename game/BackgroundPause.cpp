/*
 * Stops game time and sound while the application is in the background, by comparing the
 * platform's report with its own flag once per Update and acting on a change.
 */
#include "game/BackgroundPause.h"

#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Platform/Application.h"
#include "game/GameSounds.h"

namespace Game {

BackgroundPause::~BackgroundPause() {
    if (_paused) {
        Engine::Time::SetTimeScale(_timeScale);
    }
}

void BackgroundPause::Update() {
    const bool inBackground = Engine::Application::InBackground();
    // Without this test a second Pause in the same stretch would save the scale 0 set by the
    // first, and Resume would leave time standing.
    if (inBackground == _paused) {
        return;
    }
    if (inBackground) {
        Pause();
    } else {
        Resume();
    }
}

void BackgroundPause::Pause() {
    _paused = true;
    // Has to be read before the scale is set to 0.
    _timeScale = Engine::Time::TimeScale();
    Engine::Time::SetTimeScale(0.0f);
    if (GameSounds* sounds = GameSounds::Instance()) {
        sounds->SetPaused(true);
    }
    Engine::Log::Info("Paused in the background at {:.3f} s of play", Engine::Time::TimeSinceStart());
}

void BackgroundPause::Resume() {
    _paused = false;
    Engine::Time::SetTimeScale(_timeScale);
    if (GameSounds* sounds = GameSounds::Instance()) {
        sounds->SetPaused(false);
    }
    Engine::Log::Info("Playing again at {:.3f} s of play", Engine::Time::TimeSinceStart());
}

}  // namespace Game
