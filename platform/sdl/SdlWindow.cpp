/*
 * Opens and closes what the game draws on, a desktop window or a picture in memory, and converts
 * window positions to engine pixels. Both factories start SDL's video, make the window or surface,
 * then a renderer over it; a failure undoes the steps already taken and returns null. The
 * constructor takes over the handles and the destructor releases them, renderer first. The
 * conversions read the output size anew at each call, so they follow a resize without stored
 * state.
 */
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/Core/Log.h"
#include "engine/Input/Input.h"
#include "engine/Platform/Application.h"
#include "engine/Platform/Screen.h"

namespace Platform {
namespace {

// The share of the display's usable height the window may take at most, leaving room for the
// window's title bar.
constexpr float kMostOfTheDisplay = 0.92f;

// SDL counts the users of each subsystem, so a success here is paired with one QuitVideo, in the
// factories' failure paths or in the destructor.
bool InitVideo(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

// Gives back one use of each subsystem. SDL_Quit runs only when no subsystem is left in use, so
// audio, for one, can outlive the window.
void QuitVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
}

// The default window size, shrunk to fit the display it opens on.
void FitToDisplay(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return;
    }
    // With 800 usable pixels the room is 736, so 540 x 1170 is scaled by about 0.629 to 340 x 736.
    const float room = static_cast<float>(usable.h) * kMostOfTheDisplay;
    if (static_cast<float>(height) <= room) {
        return;
    }
    const float scale = room / static_cast<float>(height);
    // The minimum wins over the room: 400 usable pixels leave 368, yet the height stays at 390 and
    // the width, which would be 170, at 180.
    width =
        std::max(SdlWindow::kMinimumWidth, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    height = std::max(SdlWindow::kMinimumHeight, static_cast<int>(std::lround(room)));
}

// Phones and tablets play with touches; everywhere else the mouse plays.
void TellPlatform() {
    const std::string_view platform = SDL_GetPlatform();
    Engine::Application::SetMobilePlatform(platform == "Android" || platform == "iOS");
    Engine::Input::SetTouchSupported(SDL_GetNumTouchDevices() > 0);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(std::string& error) {
    // Video must be up before the driver's name is read: SDL_GetCurrentVideoDriver returns null
    // otherwise, and a string_view cannot be made from null.
    if (!InitVideo(error)) {
        return nullptr;
    }
    // Without a display SDL falls back to drivers that draw into memory: no window anyone could see.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if (driver == "offscreen" || driver == "dummy") {
        error = "there is no display (SDL found none but its '" + std::string(driver) + "' video driver)";
        QuitVideo();
        return nullptr;
    }
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    FitToDisplay(width, height);
    SDL_Window* window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        // Copied before the cleanup, whose SDL calls could replace the message.
        error = SDL_GetError();
        QuitVideo();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, kMinimumWidth, kMinimumHeight);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) {
        Engine::Log::Info("No accelerated drawing ({}); drawing in software", SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        error = SDL_GetError();
        SDL_DestroyWindow(window);
        QuitVideo();
        return nullptr;
    }
    TellPlatform();
    std::unique_ptr<SdlWindow> opened(
        new SdlWindow(window, nullptr, std::make_unique<SdlRenderer>(renderer)));
    Engine::Log::Info("Window of {} x {} pixels, drawn by SDL's {} renderer",
                      opened->Renderer().OutputWidth(), opened->Renderer().OutputHeight(),
                      opened->Renderer().Name());
    return opened;
}

std::unique_ptr<SdlWindow> SdlWindow::OpenHeadless(int width, int height, std::string& error) {
    // Over whatever the environment asks for: a headless run never opens a window.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!InitVideo(error)) {
        return nullptr;
    }
    // No alpha: a screen has none, and SDL blends into such a picture faster.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    // A null renderer stands for either failure, so one check covers both; SDL_FreeSurface accepts
    // null.
    SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer == nullptr) {
        error = SDL_GetError();
        SDL_FreeSurface(surface);
        QuitVideo();
        return nullptr;
    }
    TellPlatform();
    return std::unique_ptr<SdlWindow>(
        new SdlWindow(nullptr, surface, std::make_unique<SdlRenderer>(renderer, surface)));
}

// UpdateScreen asks the renderer for its size, so _renderer has to be set before the body runs.
SdlWindow::SdlWindow(SDL_Window* window, SDL_Surface* surface, std::unique_ptr<SdlRenderer> renderer)
    : _window(window), _surface(surface), _renderer(std::move(renderer)) {
    UpdateScreen();
}

SdlWindow::~SdlWindow() {
    // Reset by hand because members are destroyed only after this body, when the window or surface
    // the renderer paints into would already be gone.
    _renderer.reset();
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
    SDL_FreeSurface(_surface);
    QuitVideo();
}

std::uint32_t SdlWindow::WindowId() const {
    return _window != nullptr ? SDL_GetWindowID(_window) : 0;
}

glm::vec2 SdlWindow::ToScreen(float x, float y) const {
    const auto drawableWidth = static_cast<float>(_renderer->OutputWidth());
    const auto drawableHeight = static_cast<float>(_renderer->OutputHeight());
    int width = 0;
    int height = 0;
    if (_window != nullptr) {
        SDL_GetWindowSize(_window, &width, &height);
    }
    // A 540 x 1170 window with a 1080 x 2340 drawable scales by 2, so (100, 50) becomes (200,
    // 2240). Headless, the size stays 0 and the scale is 1.
    const float scaleX = width > 0 ? drawableWidth / static_cast<float>(width) : 1.0f;
    const float scaleY = height > 0 ? drawableHeight / static_cast<float>(height) : 1.0f;
    return {x * scaleX, drawableHeight - y * scaleY};
}

glm::vec2 SdlWindow::NormalizedToScreen(float x, float y) const {
    const auto drawableWidth = static_cast<float>(_renderer->OutputWidth());
    const auto drawableHeight = static_cast<float>(_renderer->OutputHeight());
    return {x * drawableWidth, (1.0f - y) * drawableHeight};
}

void SdlWindow::UpdateScreen() {
    Engine::Screen::SetSize(_renderer->OutputWidth(), _renderer->OutputHeight());
    // SDL 2 reports no cut-outs or rounded corners on any platform: the whole screen is safe.
    Engine::Screen::ClearSafeArea();
    float dpi = 0.0f;
    // Headless, or when SDL gives no positive density, SetDpi is not called and Screen keeps the
    // value it had.
    if (_window != nullptr &&
        SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(_window), &dpi, nullptr, nullptr) == 0 && dpi > 0.0f) {
        Engine::Screen::SetDpi(dpi);
    }
}

}  // namespace Platform
