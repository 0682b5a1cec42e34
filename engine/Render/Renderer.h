#pragma once

namespace Engine {

class DrawList;
class Texture;

// What a platform paints frames with: the desktop's SDL renderer or the browser's WebGL one. The
// game builds one draw list a frame and hands it over; the platform only submits it.
//
// A renderer uploads a texture when a list first names it (and again when it changes). Loading can
// upload ahead with Prepare, so that the frame a picture first appears in (a window opening) does
// not wait for it. The first renderer made is the one loading prepares for (Active), until it goes;
// others upload as they draw.
class Renderer {
  public:
    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the whole output to the list's colour and paints its commands in order.
    virtual void Draw(const DrawList& list) = 0;
    // Shows what was drawn.
    virtual void Present() = 0;
    // Waits for the display's refresh at every Present, or not (as far as the platform can).
    virtual void SetVSync(bool on) = 0;
    // Uploads `texture` now, as a draw naming it would, unless it is uploaded at its revision already.
    virtual void Prepare(const Texture& texture) = 0;

    // The renderer loading prepares pictures for, or nullptr when none is alive.
    static Renderer* Active() { return _active; }

  private:
    static inline Renderer* _active = nullptr;
};

}  // namespace Engine
