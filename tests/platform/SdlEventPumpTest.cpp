/*
 * Checks how SDL's events become the game's input and application state, and that a screenshot
 * matches what was drawn. Tests push hand-made events onto SDL's own queue, Pump() moves them into
 * the static Input and Application, and the assertions read those. EndFrame() then ends what lasts
 * a single frame, such as a press or a lifted touch, so the order of push, pump, read and end
 * decides what a test sees. The window is headless, and the static state it touches is reset
 * around the tests.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

#include "engine/Input/Input.h"
#include "engine/Platform/Application.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/DrawList.h"
#include "platform/sdl/SdlEventPump.h"
#include "platform/sdl/SdlScreenshot.h"
#include "platform/sdl/SdlWindow.h"
#include "tests/testing/TempDir.h"

namespace {

using Engine::Input;
using Engine::KeyCode;
using Engine::TouchPhase;

// The sides differ, so swapped axes would show, and quarters of them are whole pixels: 0.25 is 50
// across and 25 up.
constexpr int kWidth = 200;
constexpr int kHeight = 100;

// A headless screen (SDL's dummy video) and its pump, fed with events as SDL would queue them. Each
// Frame() is what the game loop does around one frame: pump, then the end of the frame's input.
class SdlEventPumpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Input is static, so keys or touches left by another test would otherwise count here.
        Input::Reset();
        std::string error;
        _screen = Platform::SdlWindow::OpenHeadless(kWidth, kHeight, error);
        ASSERT_NE(_screen, nullptr) << error;
        _pump = std::make_unique<Platform::SdlEventPump>(*_screen);
    }
    void TearDown() override {
        // The pump was built on a reference to the screen, so it goes first.
        _pump.reset();
        _screen.reset();
        Input::Reset();
        Engine::Application::ResetQuit();
        // Opening the window set the static screen size to 200 by 100; later tests expect the
        // reference size again.
        Engine::Screen::SetSize(Engine::Screen::kReferenceWidth, Engine::Screen::kReferenceHeight);
    }

    // SDL copies the event and returns 1 once it is queued, 0 if a filter dropped it. The
    // assertion returns from this helper only, so the calling test goes on after a failure.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static void PushMouseButton(Uint32 type, Uint8 button, int x, int y) {
        // SDL_Event is a union: the type decides which member is read, and zeroing it first leaves
        // every field not set here at 0.
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        Push(event);
    }
    // Sets the scancode and leaves the keycode at 0, so a key can only be recognised by its place
    // on the keyboard.
    static void PushKey(Uint32 type, SDL_Scancode key, bool repeat = false) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = key;
        event.key.repeat = repeat ? 1 : 0;
        Push(event);
    }
    // SDL gives finger positions as fractions of the window, 0 to 1, with y growing downwards.
    static void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        Push(event);
    }
    // Pumps the events queued, as before a frame.
    void Pump() { _pump->Pump(); }
    // The frame's end, after the game read its input.
    static void EndFrame() { Input::EndFrame(); }

    // Declared before the pump, so it is also destroyed after it when TearDown has not reset them.
    std::unique_ptr<Platform::SdlWindow> _screen;
    std::unique_ptr<Platform::SdlEventPump> _pump;
};

TEST_F(SdlEventPumpTest, TheScreenIsThePictureAndItsWholeAreaIsSafe) {
    EXPECT_TRUE(_screen->Headless());
    EXPECT_EQ(Engine::Screen::Width(), kWidth);
    EXPECT_EQ(Engine::Screen::Height(), kHeight);
    const Engine::Rect safe = Engine::Screen::SafeArea();
    EXPECT_EQ(safe.Width, static_cast<float>(kWidth));
    EXPECT_EQ(safe.Height, static_cast<float>(kHeight));
}

TEST_F(SdlEventPumpTest, TheMouseIsInScreenPixelsFromTheBottomAndItsButtonsLastTheirFrame) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 20;
    motion.motion.y = 10;
    Push(motion);
    Pump();
    // SDL counts y from the top and Input from the bottom: 10 down in a height of 100 is 90 up.
    EXPECT_EQ(Input::MousePosition(), glm::vec2(20, kHeight - 10));

    PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40);
    PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 40);
    Pump();
    EXPECT_EQ(Input::MousePosition(), glm::vec2(30, kHeight - 40));
    // SDL numbers left, middle and right 1, 2 and 3, while Input has left 0, right 1 and middle 2.
    // Merely subtracting one would report the right button as 2, which the third check rules out.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(2));
    EndFrame();
    // Nothing is queued: the press ends because of EndFrame, while the held state stays.
    Pump();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0)) << "held until released";

    PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 31, 41);
    Pump();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The release was the left button's alone; the right one is still down.
    EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST_F(SdlEventPumpTest, KeysAreReadByTheirPlaceOnTheKeyboardAndAHeldKeyIsOnePress) {
    struct Case {
        SDL_Scancode Scancode;
        KeyCode Key;
    };
    // Return and the keypad's Enter share one KeyCode. Each case releases its key before the next
    // begins, so the second of them is a fresh press.
    const Case cases[] = {
        {SDL_SCANCODE_UP, KeyCode::UpArrow},
        {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
        {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
        {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
        {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
        {SDL_SCANCODE_RETURN, KeyCode::Return},
        {SDL_SCANCODE_KP_ENTER, KeyCode::Return},
        {SDL_SCANCODE_SPACE, KeyCode::Space},
        {SDL_SCANCODE_P, KeyCode::P},
        {SDL_SCANCODE_F1, KeyCode::F1},
        {SDL_SCANCODE_F2, KeyCode::F2},
        {SDL_SCANCODE_F11, KeyCode::F11},
        {SDL_SCANCODE_F12, KeyCode::F12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.Scancode));
        PushKey(SDL_KEYDOWN, c.Scancode);
        Pump();
        EXPECT_TRUE(Input::GetKeyDown(c.Key));
        EndFrame();
        PushKey(SDL_KEYDOWN, c.Scancode, true);  // the system's repeat while the key is held
        Pump();
        EXPECT_FALSE(Input::GetKeyDown(c.Key));
        EXPECT_TRUE(Input::GetKey(c.Key));
        PushKey(SDL_KEYUP, c.Scancode);
        Pump();
        EXPECT_FALSE(Input::GetKey(c.Key));
        // Clears the release, so the next key starts a frame of its own.
        EndFrame();
    }
}

TEST_F(SdlEventPumpTest, FingersBecomeTouchesInScreenPixelsAndALiftInTheFirstFrameEndsInTheNext) {
    // SDL's finger id is 7, but the game sees 0. The position is 0.25 * 200 = 50 across and (1 -
    // 0.5) * 100 = 50 up.
    PushFinger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
    Pump();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).FingerId, 0) << "fingers are numbered from 0";
    EXPECT_EQ(Input::GetTouch(0).Position, glm::vec2(50, 50));
    EndFrame();

    // Moves to 0.5 * 200 = 100 across and (1 - 0.25) * 100 = 75 up, a change of (50, 25) since the
    // last frame. Finger 9 lands in the bottom right corner, (200, 0).
    PushFinger(SDL_FINGERMOTION, 7, 0.5f, 0.25f);
    PushFinger(SDL_FINGERDOWN, 9, 1.0f, 1.0f);
    Pump();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).Position, glm::vec2(100, 75));
    EXPECT_EQ(Input::GetTouch(0).DeltaPosition, glm::vec2(50, 25));
    EXPECT_EQ(Input::GetTouch(1).FingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).Position, glm::vec2(kWidth, 0));
    EndFrame();

    PushFinger(SDL_FINGERUP, 7, 0.5f, 0.25f);
    Pump();
    // A lifted finger is still listed for the frame in which it ends; the next EndFrame and Pump
    // drop it. Finger 9 sent no event, so it is stationary.
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).Phase, TouchPhase::Stationary);
    EndFrame();
    Pump();
    ASSERT_EQ(Input::TouchCount(), 1);

    // A tap quicker than a frame: the game sees it begin, then end.
    PushFinger(SDL_FINGERDOWN, 11, 0.5f, 0.5f);
    // Both events reach one Pump, yet the touch must show Began first. The lift is held back and
    // comes out at the next Pump, with no new event.
    PushFinger(SDL_FINGERUP, 11, 0.5f, 0.5f);
    Pump();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).Phase, TouchPhase::Began);
    // Finger 9 still has number 1 and comes first in the list, so the index given to GetTouch is
    // not the finger's number.
    EXPECT_EQ(Input::GetTouch(1).FingerId, 0) << "the number of a lifted finger is free again";
    EndFrame();
    Pump();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).Phase, TouchPhase::Ended);
}

TEST_F(SdlEventPumpTest, AQuitAsksTheGameToStop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // Queuing the event changes nothing yet; the pump is what acts on it.
    EXPECT_FALSE(Engine::Application::QuitRequested());
    Pump();
    EXPECT_TRUE(Engine::Application::QuitRequested());
}

// What puts the game out of the player's sight, and what brings it back.
TEST_F(SdlEventPumpTest, AWindowOutOfSightOrFocusPutsTheGameInTheBackgroundUntilItIsBack) {
    struct Case {
        Uint32 Type;
        // 0 for the two application events, which are told by their type alone.
        Uint8 WindowEvent;
        bool InBackground;
    };
    const Case cases[] = {
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, false},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, true},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN, false},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, true},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, false},
        {SDL_APP_WILLENTERBACKGROUND, 0, true},
        {SDL_APP_DIDENTERFOREGROUND, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "event " << c.Type << ", window event " << int(c.WindowEvent));
        // Starts from the opposite state, so each case has to change it; a pump that ignored the
        // event would fail.
        Engine::Application::SetInBackground(!c.InBackground);
        SDL_Event event{};
        event.type = c.Type;
        event.window.windowID = _screen->WindowId();
        event.window.event = c.WindowEvent;
        Push(event);
        Pump();
        EXPECT_EQ(Engine::Application::InBackground(), c.InBackground);
        // A second report of the same state changes nothing.
        Push(event);
        Pump();
        EXPECT_EQ(Engine::Application::InBackground(), c.InBackground);
    }
    // TearDown does not reset this flag, and the next test expects the game in the foreground.
    Engine::Application::SetInBackground(false);
}

TEST_F(SdlEventPumpTest, AnotherWindowsEventsLeaveTheGameAsItIs) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    // An id that is not this screen's. The same event with the screen's own id puts the game in
    // the background, so only the id makes the difference.
    event.window.windowID = _screen->WindowId() + 1;
    event.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Push(event);
    Pump();
    EXPECT_FALSE(Engine::Application::InBackground());
}

TEST_F(SdlEventPumpTest, AScreenshotIsAPngOfThePictureDrawn) {
    Engine::DrawList list;
    // Blue, as fractions from 0 to 1; the red below is given in bytes.
    list.Clear({0, 0, 1, 1});
    const Engine::Color32 red(255, 0, 0, 255);
    // The bottom half red.
    list.AddTriangle({{0, 0}, red, {}}, {{0, kHeight / 2}, red, {}}, {{kWidth, kHeight / 2}, red, {}},
                     nullptr, Engine::BlendMode::Opaque);
    // The second half of the rectangle from (0, 0) to (200, 50), split along its diagonal. Draw
    // list positions count y from the bottom.
    list.AddTriangle({{0, 0}, red, {}}, {{kWidth, kHeight / 2}, red, {}}, {{kWidth, 0}, red, {}}, nullptr,
                     Engine::BlendMode::Opaque);
    _screen->Renderer().Draw(list);
    Testing::TempDir folder;
    const std::string path = (folder.Path() / "shot.png").string();
    std::string error;
    ASSERT_TRUE(Platform::SdlScreenshot::Save(_screen->Renderer(), path, error)) << error;

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Puts the bytes in the order red, green, blue, alpha on any machine, which `pixel` relies on.
    // The result is a new surface, so the loaded one can be freed at once.
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, kWidth);
    EXPECT_EQ(picture->h, kHeight);
    const auto pixel = [picture](int x, int y) {
        // Rows are `pitch` bytes apart, which may be more than four times the width.
        const auto* p = static_cast<const Uint8*>(picture->pixels) +
                        static_cast<std::ptrdiff_t>(y) * picture->pitch + static_cast<std::ptrdiff_t>(x) * 4;
        return Engine::Color32(p[0], p[1], p[2], p[3]);
    };
    EXPECT_EQ(pixel(10, 10), Engine::Color32(0, 0, 255, 255))
        << "the top of the file is the top of the screen";
    // Row 90 of the file is near the bottom of the screen, inside the red half. An upside-down
    // picture would fail both checks.
    EXPECT_EQ(pixel(10, kHeight - 10), red);
    SDL_FreeSurface(picture);

    // The folder does not exist, so saving must return false and name the path in `error`.
    EXPECT_FALSE(Platform::SdlScreenshot::Save(_screen->Renderer(),
                                               (folder.Path() / "no/such/folder.png").string(), error));
    EXPECT_NE(error.find("no/such/folder.png"), std::string::npos) << error;
}

}  // namespace
