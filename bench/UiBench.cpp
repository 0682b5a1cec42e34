/*
 * Builds a canvas of four windows of captioned buttons in code, then times engine frames on it and
 * checks them for allocations. One step function moves the mouse, presses or releases it and runs
 * a frame; it serves first as warm-up and then as the body MeasureFrames times. Input and the
 * active scene are shared with whatever runs next in the process, so both are cleared at the end.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "bench/MeasureFrames.h"
#include "engine/Input/Input.h"
#include "engine/Platform/Screen.h"
#include "engine/Scene/Frame.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/TextLabel.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

// The cast is to a reference, so an object created without a RectTransform throws std::bad_cast
// here.
Engine::RectTransform& RectOf(Engine::GameObject* object) {
    return dynamic_cast<Engine::RectTransform&>(object->GetTransform());
}

// A frame of a screen of buttons (each an image with a label, inside windows with canvas groups)
// while the mouse sweeps across them, pressing and releasing: canvas fitting, hit-testing, enter,
// exit, press, release and click, button tints and label layout. Fails if a frame allocates.
void UiFrame(benchmark::State& state) {
    using namespace Engine;
    Input::Reset();
    Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
    GameObject* root = GameObject::CreateWith<RectTransform>("UI");
    root->AddComponent<Canvas>();
    root->AddComponent<EventSystem>();
    const int count = static_cast<int>(state.range(0));
    int clicks = 0;
    for (int window = 0; window < 4; ++window) {
        GameObject* panel = GameObject::CreateWith<RectTransform>("Window", &root->GetTransform());
        RectOf(panel).SetAnchorMin({0, 0});
        RectOf(panel).SetAnchorMax({1, 1});
        RectOf(panel).SetSizeDelta({0, 0});
        panel->AddComponent<CanvasGroup>();
        for (int i = 0; i < count / 4; ++i) {
            GameObject* object = GameObject::CreateWith<RectTransform>("Button", &panel->GetTransform());
            RectOf(object).SetSizeDelta({100, 80});
            // Each window owns eight rows, room for 80 buttons. With 160 buttons a window gets 40,
            // so window 1 fills rows 8 to 11, at y from -480 to -210.
            const int row = window * 8 + i / 10;  // ten buttons to a row
            RectOf(object).SetAnchoredPosition(
                {-550.0f + static_cast<float>(i % 10) * 120.0f, -1200.0f + static_cast<float>(row) * 90.0f});
            object->AddComponent<Image>();
            object->AddComponent<Button>()->OnClick.Subscribe([&clicks] { ++clicks; });
            GameObject* caption = GameObject::CreateWith<RectTransform>("Caption", &object->GetTransform());
            caption->AddComponent<TextLabel>()->SetText("Play <color=#FFCC00>" + std::to_string(i) +
                                                        "</color>");
        }
    }
    int frame = 0;
    auto step = [&] {
        const float x = static_cast<float>((frame * 37) % Screen::kReferenceWidth);
        const float y = static_cast<float>((frame * 53) % Screen::kReferenceHeight);
        Input::SetMousePosition({x, y});
        // A cycle is four frames: press on frame 0, hold through frame 1, release on frame 2, idle
        // on frame 3.
        if (frame % 4 == 0) {
            Input::PressMouseButton(0);
        } else if (frame % 4 == 2) {
            Input::ReleaseMouseButton(0);
        }
        Frame::Run(Frame);
        ++frame;
    };
    // The frame counter runs on from here, so the sweep continues at frame 600, a press, instead
    // of starting again.
    for (int warmUp = 0; warmUp < 600; ++warmUp) {
        step();
    }
    const std::uint64_t allocations = Bench::MeasureFrames(state, "allocs_per_frame", [&] { step(); });
    benchmark::DoNotOptimize(clicks);
    // The click handlers refer to the local clicks, so the buttons must go before this function
    // returns.
    Scene::Active().Clear();
    Input::Reset();
    if (allocations != 0) {
        state.SkipWithError("a UI frame allocated");
    }
}
BENCHMARK(UiFrame)->Arg(40)->Arg(160);

}  // namespace
