/*
 * Drives a loading bar in one of two ways: the caller sets the progress itself, or EmulateLoading
 * picks a curve and UpdateMe moves the bar along it until the time is up. Both go through SetBar,
 * which does nothing without a slider.
 */
#include "game/UI/Windows/LoadingWindow.h"

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/UI/Image.h"
#include "engine/UI/Slider.h"
#include "korvel/Tools/Random.h"

namespace Game::UI::Windows {

void LoadingWindow::Fields(Engine::FieldVisitor& visitor) {
    BaseWindow::Fields(visitor);
    visitor("_slider", _slider);
    visitor("_loading", _loading);
    visitor("_emulateCurves", _emulateCurves);
}

void LoadingWindow::Open(float progress) {
    if (IsNotInitialized()) {
        Init();
    }
    Open();
    SetBar(progress);
}

void LoadingWindow::UpdateProgress(float progress) {
    SetBar(progress);
}

void LoadingWindow::EmulateLoading(float time) {
    if (_emulateCurves.empty()) {
        Engine::Log::Error("LoadingWindow '{}' has no _emulateCurves; a faked loading run needs one",
                           GetGameObject().Name());
        return;
    }
    _openedTime = 0.0f;
    _emulateLoading = time;
    // Picked once per run and kept, so the bar follows one shape to the end.
    _emulateCurve = Korvel::Tools::Random::RandomValue(_emulateCurves);
    SetBar(0.0f);
    Open();
}

void LoadingWindow::UpdateMe(float deltaTime) {
    if (_emulateLoading <= 0.0f) {
        return;
    }
    _openedTime += deltaTime;
    if (_emulateLoading < _openedTime) {
        Close();
        return;
    }
    // One second into a run of four, the curve is read at 0.25. The check above keeps this ratio
    // from passing 1.
    SetBar(_emulateCurve.Evaluate(_openedTime / _emulateLoading));
    BaseWindow::UpdateMe(deltaTime);
}

float LoadingWindow::BarValue() const {
    const Engine::Slider* slider = _slider.Get();
    return slider != nullptr ? slider->Value() : 0.0f;
}

void LoadingWindow::SetBar(float value) {
    if (Engine::Slider* slider = _slider.Get()) {
        slider->SetValue(value);
    }
}

}  // namespace Game::UI::Windows
