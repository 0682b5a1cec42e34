#pragma once

#include <string_view>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Tween/AnimationCurve.h"
#include "korvel/UI/BaseWindow.h"

namespace Engine {
class Image;
class Slider;
}  // namespace Engine

namespace Game::UI::Windows {

// The start-up screen with its loading bar. The start-up loader takes it from the UI registry before
// the registry is initialised, opens it with the progress so far, moves the bar after every loading
// step and closes it when the game has loaded.
//
// It can also fake a loading run of its own (EmulateLoading): the bar then follows one of the
// authored curves, picked at random, and the window closes when the time is up. A faked run is
// advanced by UpdateMe, so it needs a window marked updatable.
class LoadingWindow final : public Korvel::UI::BaseWindow {
  public:
    std::string_view TypeName() const override { return "LoadingWindow"; }
    // BaseWindow's fields, then "_slider", "_loading" (the picture beside the bar),
    // "_emulateCurves" (bar value over normalised time, one per faked run shape).
    void Fields(Engine::FieldVisitor& visitor) override;

    using BaseWindow::Open;
    // Initialises the window if it is not yet, opens it, then shows `progress` (0 to 1) on the bar.
    void Open(float progress);
    void UpdateProgress(float progress);
    // Opens the window for a faked run of `time` seconds, starting with an empty bar.
    void EmulateLoading(float time);
    // Advances a faked run; closes the window when it is over.
    void UpdateMe(float deltaTime) override;

    // The bar's value, 0 to 1.
    float BarValue() const;

  private:
    void SetBar(float value);

    Engine::Ref<Engine::Slider> _slider;
    Engine::Ref<Engine::Image> _loading;
    std::vector<Engine::AnimationCurve> _emulateCurves;
    // Seconds of the faked run; 0 or less: no faked run. Closing does not clear it.
    float _emulateLoading = 0.0f;
    // Seconds since the faked run began.
    float _openedTime = 0.0f;
    Engine::AnimationCurve _emulateCurve;
};

}  // namespace Game::UI::Windows
