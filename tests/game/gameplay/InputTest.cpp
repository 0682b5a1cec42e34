/*
 * Drives the input model with simulated mouse and touch events and checks which swipes reach the
 * level flow. Each helper sets the input state and then steps the game, since the state is only
 * read when a frame runs. The flow adds each swipe to a list, which the tests compare as a whole
 * so that repeats show up too. The desktop and phone fixtures differ in the platform flag, which
 * is global and is put back after each test.
 */
#include <vector>

#include "engine/Input/Input.h"
#include "engine/Platform/Application.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace GameplayTesting {
namespace {

using Engine::Input;
using Game::Model::GameState;
using Game::Model::SwipeType;

// Swipes read by the real input model in the running game; the test level flow records them.
class SwipeTest : public GameplayTest {
  protected:
    void SetUp() override { Load(); }
    // The flag outlives the fixture, so without this a phone test would leave the tests after it
    // ignoring the mouse.
    void TearDown() override { Engine::Application::SetMobilePlatform(false); }

    const std::vector<SwipeType>& Swipes() const { return Flow()->Swipes; }
    void Press(glm::vec2 at) {
        Input::SetMousePosition(at);
        Input::PressMouseButton(0);
        Step();
    }
    void MoveTo(glm::vec2 at) {
        Input::SetMousePosition(at);
        Step();
    }
    void Release() {
        Input::ReleaseMouseButton(0);
        Step();
    }
    void Touch(glm::vec2 at, Engine::TouchPhase phase) {
        // The list holds one finger with id 0, and each call replaces the finger's last state.
        // Tests that touch end with an empty list so that no finger stays down.
        Input::SetTouches({{0, at, {0, 0}, phase}});
        Step();
    }
};

TEST_F(SwipeTest, ADragIsClassifiedByItsLongerAxisWithDiagonalsCountingAsVertical) {
    struct Case {
        glm::vec2 Delta;
        std::vector<SwipeType> Expected;
    };
    // In the last two cases a drag of exactly 80 sends nothing. The diagonals do send although
    // neither axis reaches 80, so the dead zone is not tested on each axis alone; with equal axes
    // the vertical one wins.
    const std::vector<Case> cases = {
        {{200, 10}, {SwipeType::Right}},
        {{-200, 10}, {SwipeType::Left}},
        {{10, 200}, {SwipeType::Forward}},
        {{10, -200}, {SwipeType::Back}},
        {{70, 70}, {SwipeType::Forward}},
        {{70, -70}, {SwipeType::Back}},
        {{80, 0}, {}},
        {{0, -80}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Delta.x << ", " << c.Delta.y);
        Flow()->Swipes.clear();
        const glm::vec2 from(600, 1300);
        Drag(from, from + c.Delta);
        EXPECT_EQ(Swipes(), c.Expected);
    }
}

TEST_F(SwipeTest, ASwipeIsSentAsSoonAsThePressPassesTheDeadZoneAndOncePerPress) {
    // A movement of 60 stays in the dead zone and 100 passes it, so the swipe is there before the
    // release. The later 400 upwards belongs to the same press and adds nothing.
    Press({500, 1000});
    MoveTo({560, 1000});
    EXPECT_TRUE(Swipes().empty());
    MoveTo({600, 1000});
    EXPECT_EQ(Swipes(), std::vector<SwipeType>{SwipeType::Right}) << "sent during the movement";
    MoveTo({900, 1000});
    MoveTo({900, 1400});
    EXPECT_EQ(Swipes().size(), 1u) << "nothing more until the next press";
    Release();
    Press({900, 1400});
    MoveTo({900, 1600});
    EXPECT_EQ(Swipes(), (std::vector<SwipeType>{SwipeType::Right, SwipeType::Forward}));
    Release();
}

TEST_F(SwipeTest, NothingIsReadWhileAWindowIsOpenButAPressFromBeforeCanFinishOnceItCloses) {
    Input()->SetGameState(GameState::WindowOpened);
    Drag({500, 1000}, {800, 1000});
    EXPECT_TRUE(Swipes().empty());

    Press({500, 1000});  // begun while a window is open: never tracked
    Input()->SetGameState(GameState::Play);
    MoveTo({800, 1000});
    EXPECT_TRUE(Swipes().empty());
    Release();

    Press({500, 1000});  // begun in play, held through a window
    Input()->SetGameState(GameState::WindowOpened);
    MoveTo({800, 1000});
    EXPECT_TRUE(Swipes().empty());
    Input()->SetGameState(GameState::Play);
    // The pointer does not move again. The distance of 300 it covered while the window was open is
    // still measured from the start of the press, so one frame in play is enough.
    Step();
    EXPECT_EQ(Swipes(), std::vector<SwipeType>{SwipeType::Right});
    Release();
}

TEST_F(SwipeTest, ADesktopGameIgnoresTouches) {
    Touch({500, 1000}, Engine::TouchPhase::Began);
    Touch({500, 1300}, Engine::TouchPhase::Moved);
    Touch({500, 1300}, Engine::TouchPhase::Ended);
    Input::SetTouches({});
    EXPECT_TRUE(Swipes().empty());
}

class MobileSwipeTest : public SwipeTest {
  protected:
    // The platform is set before the load, so the game starts up as on a phone. The base set-up is
    // replaced, not extended, as it would load the game as a desktop one.
    void SetUp() override {
        Engine::Application::SetMobilePlatform(true);
        Load();
    }
};

TEST_F(MobileSwipeTest, APhoneReadsTheFirstTouchAndIgnoresTheMouse) {
    Drag({500, 1000}, {800, 1000});
    EXPECT_TRUE(Swipes().empty());

    // The finger moves 60 down, which is too little, and then 90 in all, which sends Back. The
    // further 410 belong to the same touch and send nothing.
    Touch({500, 1000}, Engine::TouchPhase::Began);
    Touch({500, 940}, Engine::TouchPhase::Moved);
    EXPECT_TRUE(Swipes().empty());
    Touch({500, 910}, Engine::TouchPhase::Moved);
    EXPECT_EQ(Swipes(), std::vector<SwipeType>{SwipeType::Back});
    Touch({500, 500}, Engine::TouchPhase::Moved);
    Touch({500, 500}, Engine::TouchPhase::Ended);
    EXPECT_EQ(Swipes().size(), 1u);
    Input::SetTouches({});
}

}  // namespace
}  // namespace GameplayTesting
