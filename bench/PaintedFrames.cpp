/*
 * Runs the game one frame at a time against a headless window, timing three stages separately:
 * simulation, building a draw list, and painting it. Each stage uses what the one before it left,
 * so their order is fixed.
 */
#include "bench/PaintedFrames.h"

#include "engine/Input/Input.h"
#include "engine/Platform/Application.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/Frame.h"
#include "engine/UI/CanvasDrawListBuilder.h"
#include "platform/sdl/SdlFont.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"

namespace Bench {

PaintedScreen::PaintedScreen(int scale) {
    Engine::Application::SetAssetsPath(LAMPLIGHT_ASSETS_DIR);
    Engine::Input::Reset();
    const int width = Platform::SdlWindow::kDefaultWidth * scale;
    const int height = Platform::SdlWindow::kDefaultHeight * scale;
    Engine::Screen::SetSize(width, height);
    std::string error;
    _window = Platform::SdlWindow::OpenHeadless(width, height, error);
    // `_window` stays null here, and `Run` and `Renderer` dereference it unchecked, so callers
    // must find `Error()` empty before using either.
    if (_window == nullptr) {
        _error = "no software renderer: " + error;
        return;
    }
    // The texts in the game's font, as the game shows them.
    _font = Platform::SdlFont::OpenForGame("");
    if (_font == nullptr) {
        _error = "no font: the game's texts are part of its frames";
    }
}

PaintedScreen::~PaintedScreen() {
    Engine::Screen::SetSize(Engine::Screen::kReferenceWidth, Engine::Screen::kReferenceHeight);
}

Platform::SdlRenderer& PaintedScreen::Renderer() {
    return _window->Renderer();
}

PaintedFrame PaintedScreen::Run(float deltaTime) {
    PaintedFrame frame;
    frame.Simulation = Timed([deltaTime] { Engine::Frame::Run(deltaTime); });
    frame.Lists = Timed([this, &frame] {
        // Looked up anew after each simulation step. With no camera, the list is cleared to black
        // and gets no map, but the UI is still built.
        const Engine::Camera* camera = Engine::Camera::Main();
        _list.Clear(camera != nullptr ? camera->BackgroundColor() : Engine::Color::Black());
        if (camera != nullptr) {
            _scene.Build(*camera, _list);
        }
        // Read between the two builders because both fill `_list`; any later, the count would take
        // in the UI.
        frame.SceneTriangles = _list.TriangleCount();
        Engine::CanvasDrawListBuilder::Build(_list);
    });
    frame.Drawing = Timed([this] {
        _window->Renderer().Draw(_list);
        _window->Renderer().Present();
    });
    return frame;
}

}  // namespace Bench
