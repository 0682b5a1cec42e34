#pragma once

namespace Engine {

class DrawList;

// What a platform paints frames with: the desktop's SDL renderer or the browser's WebGL one. The
// game builds one draw list a frame and hands it over; the platform only submits it.
class Renderer {
  public:
    virtual ~Renderer() = default;

    // Clears the whole output to the list's colour and paints its commands in order.
    virtual void Draw(const DrawList& list) = 0;
    // Shows what was drawn.
    virtual void Present() = 0;
    // Waits for the display's refresh at every Present, or not (as far as the platform can).
    virtual void SetVSync(bool on) = 0;
};

}  // namespace Engine
