#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/sdl/SdlRenderer.h"

struct SDL_Window;
struct SDL_Surface;

namespace Platform {

// The game's screen: a desktop window, or, headless, a picture in memory of the same size; with the
// renderer that paints it. It holds SDL's video for its life and keeps the engine's Screen told of
// its size.
//
// The window is resizable and high-DPI aware: its size is in the desktop's logical pixels, the
// engine's screen is its drawable, in real pixels, so the game is sharp on a dense display.
class SdlWindow {
  public:
    // Logical pixels: a phone held upright, at a size that fits a laptop's screen.
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 1170;
    // Smaller than this the HUD no longer fits; logical pixels.
    static constexpr int kMinimumWidth = 180;
    static constexpr int kMinimumHeight = 390;
    static constexpr const char* kTitle = "Lamplight";

    // Opens the window (shrunk, with its proportions, when the display is too small for it), with
    // SDL's accelerated renderer when there is one and its software renderer otherwise. Nothing, with
    // `error` saying why, when there is no display to open it on.
    static std::unique_ptr<SdlWindow> Open(std::string& error);
    // No window: SDL's dummy video driver and the software renderer over a picture of
    // width × height pixels.
    static std::unique_ptr<SdlWindow> OpenHeadless(int width, int height, std::string& error);

    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool Headless() const { return _window == nullptr; }
    SdlRenderer& Renderer() { return *_renderer; }
    // SDL's id of the window, as its events name it; 0 headless.
    std::uint32_t WindowId() const;

    // A point of the window (logical pixels from its top-left corner, as SDL's mouse reports it) in
    // the engine's screen pixels (drawable pixels from the bottom-left corner, y up).
    glm::vec2 ToScreen(float x, float y) const;
    // A point given as 0..1 across the window from its top-left corner (SDL's touches) in screen
    // pixels.
    glm::vec2 NormalizedToScreen(float x, float y) const;

    // Tells the engine's Screen the drawable's size, the safe area and the display's density; done at
    // opening and to be done after every resize.
    void UpdateScreen();

  private:
    SdlWindow(SDL_Window* window, SDL_Surface* surface, std::unique_ptr<SdlRenderer> renderer);

    SDL_Window* _window;    // nullptr headless
    SDL_Surface* _surface;  // the picture headless runs paint; nullptr with a window
    std::unique_ptr<SdlRenderer> _renderer;
};

}  // namespace Platform
