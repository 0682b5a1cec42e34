/*
 * Times the update loop of the windowing layer that sits on top of the engine's own UI, and checks
 * it for allocations. The scene is built first, with window settings fed in as JSON; then GameUI
 * is initialised and the windows it lists are opened. Each step sets the mouse, runs the engine
 * frame, advances the manual tweens and ends with GameUI's update and late update. The forced
 * window animation flag, the input and the active scene outlive the function, so they are put back
 * at the end.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "bench/MeasureFrames.h"
#include "engine/Input/Input.h"
#include "engine/Platform/Screen.h"
#include "engine/Scene/Frame.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "engine/Serialization/JsonReader.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "korvel/UI/BaseButton.h"
#include "korvel/UI/BaseWindow.h"
#include "korvel/UI/ButtonClickRepeater.h"
#include "korvel/UI/GameUI.h"
#include "korvel/UI/HUDOverlayContainer.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

// Callers must pass an object created with a RectTransform; for another transform the reference
// cast throws std::bad_cast.
Engine::RectTransform& RectOf(Engine::GameObject* object) {
    return dynamic_cast<Engine::RectTransform&>(object->GetTransform());
}

// A frame of the game's UI framework over a stack of four open, updatable windows of buttons (every
// fourth with hold-to-repeat) while the mouse sweeps across them, pressing, holding and releasing:
// the registry's update and late passes, hot-key checks of the top window, pointer items, button
// clicks through the tutorial gate and click events, repeats. Fails if a frame allocates.
void UiFrameworkFrame(benchmark::State& state) {
    using namespace Engine;
    using Korvel::UI::BaseButton;
    using Korvel::UI::BaseWindow;
    using Korvel::UI::GameUI;
    Input::Reset();
    Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
    GameObject* root = GameObject::CreateWith<RectTransform>("UI");
    root->AddComponent<Canvas>();
    root->AddComponent<EventSystem>();
    const int count = static_cast<int>(state.range(0));
    int clicks = 0;
    const nlohmann::ordered_json updatable = {{"_updatable", true}};
    for (int window = 0; window < 4; ++window) {
        GameObject* panel = GameObject::CreateWith<RectTransform>("Window", &root->GetTransform());
        // Anchors from 0 to 1 with no size delta stretch the window over its whole parent, so the
        // four windows lie on top of each other and only their button rows are apart.
        RectOf(panel).SetAnchorMin({0, 0});
        RectOf(panel).SetAnchorMax({1, 1});
        RectOf(panel).SetSizeDelta({0, 0});
        panel->AddComponent<CanvasGroup>();
        for (int i = 0; i < count / 4; ++i) {
            GameObject* object = GameObject::CreateWith<RectTransform>("Button", &panel->GetTransform());
            RectOf(object).SetSizeDelta({100, 80});
            const int row = window * 8 + i / 10;  // ten buttons to a row
            RectOf(object).SetAnchoredPosition(
                {-550.0f + static_cast<float>(i % 10) * 120.0f, -1200.0f + static_cast<float>(row) * 90.0f});
            object->AddComponent<Image>();
            object->AddComponent<Button>();
            auto* button = object->AddComponent<BaseButton>();
            // Each click leaves its button interactable, so a later pass of the mouse can use it
            // again. The captured pointer and the reference to clicks hold until the scene is
            // cleared below.
            button->SetCallback([&clicks, button] {
                ++clicks;
                button->SetInteractable(true);
            });
            button->SetHotKey(KeyCode::Space);
            // With 40 buttons a window has 10, and those at 0, 4 and 8 get a repeater: 12 in all.
            // With 160 it is 40.
            if (i % 4 == 0) {
                object->AddComponent<Korvel::UI::ButtonClickRepeater>();
            }
        }
        auto* windowComponent = panel->AddComponent<BaseWindow>();
        JsonReader reader(updatable, "bench");
        reader(nullptr, static_cast<Component&>(*windowComponent));
    }
    GameObject* overlay = GameObject::CreateWith<RectTransform>("Overlay", &root->GetTransform());
    auto* overlayComponent = overlay->AddComponent<Korvel::UI::HUDOverlayContainer>();
    // The overlay is told to stay off the stack of opened windows, and the loop below leaves it
    // out when opening.
    const nlohmann::ordered_json unstacked = {{"_addToOpenedStack", false}};
    JsonReader overlayReader(unstacked, "bench");
    overlayReader(nullptr, static_cast<Component&>(*overlayComponent));
    root->AddComponent<GameUI>();
    GameUI::Init();
    BaseWindow::SetForceWindowAnims(true);
    // Opening comes after Init and after the animation flag is set, and works on the windows
    // GameUI lists, not on pointers kept from the building loop.
    for (BaseWindow* window : GameUI::GetAll<BaseWindow>()) {
        if (window != overlayComponent) {
            window->Open();
        }
    }
    int frame = 0;
    auto step = [&] {
        const float x = static_cast<float>((frame * 37) % Screen::kReferenceWidth);
        const float y = static_cast<float>((frame * 53) % Screen::kReferenceHeight);
        Input::SetMousePosition({x, y});
        // The button is down for 60 frames, a full second at this frame time, so that holding has
        // time to matter, and then up for 30.
        if (frame % 90 == 0) {
            Input::PressMouseButton(0);
        } else if (frame % 90 == 60) {
            Input::ReleaseMouseButton(0);
        }
        Frame::Run(Frame);
        Tweens::ManualUpdate(Frame, Frame);
        GameUI::UpdateMe(Frame);
        GameUI::LateUpdateMe();
        ++frame;
    };
    // 600 steps are six full press cycles and 60 frames more, so the next step, frame 600, starts
    // with a release.
    for (int warmUp = 0; warmUp < 600; ++warmUp) {
        step();
    }
    const std::uint64_t allocations = Bench::MeasureFrames(state, "allocs_per_frame", [&] { step(); });
    benchmark::DoNotOptimize(clicks);
    BaseWindow::SetForceWindowAnims(false);
    // This destroys the buttons while the clicks counter their callbacks refer to is still alive.
    Scene::Active().Clear();
    Input::Reset();
    if (allocations != 0) {
        state.SkipWithError("a UI framework frame allocated");
    }
}
BENCHMARK(UiFrameworkFrame)->Arg(40)->Arg(160);

}  // namespace
