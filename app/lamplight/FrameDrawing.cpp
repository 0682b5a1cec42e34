/*
 * Gathers the current scene and UI into one draw list, refilled on each Draw, and passes it to the
 * renderer; Present then shows the result.
 */
#include "FrameDrawing.h"

#include "engine/Core/Time.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Renderer.h"
#include "engine/UI/CanvasDrawListBuilder.h"

namespace Lamplight {

void FrameDrawing::Draw() {
    const Engine::Camera* camera = Engine::Camera::Main();
    _list.Clear(camera != nullptr ? camera->BackgroundColor() : Engine::Color::Black());
    // Without a main camera the picture is the UI on black.
    if (camera != nullptr) {
        _scene.Build(*camera, _list);
    }
    Engine::CanvasDrawListBuilder::Build(_list);
    _renderer.Draw(_list);
}

void FrameDrawing::Present() {
    _renderer.SetVSync(Engine::Time::VSyncCount() > 0);
    _renderer.Present();
}

}  // namespace Lamplight
