#pragma once

#include "engine/Render/DrawList.h"
#include "engine/Render/SceneDrawListBuilder.h"

namespace Engine {
class Renderer;
}

namespace Lamplight {

// The picture of a frame: the scene as the main camera sees it over the camera's background, then
// the UI's canvases (the labels over the houses, then the screens), painted by the renderer. Keeps its draw
// list and builder, so a warm frame allocates nothing here.
class FrameDrawing {
  public:
    explicit FrameDrawing(Engine::Renderer& renderer) : _renderer(renderer) {}

    // Builds the draw list of the scene as it is now and paints it; Present shows it.
    void Draw();
    // Shows what Draw painted, waiting for the display's refresh when the game asks for it.
    void Present();

  private:
    Engine::Renderer& _renderer;
    Engine::SceneDrawListBuilder _scene;
    Engine::DrawList _list;
};

}  // namespace Lamplight
