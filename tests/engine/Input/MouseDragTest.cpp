/*
 * Checks that MouseDrag plays a press, a number of moves and a release into the shared Input
 * state, one step a frame. Played runs a drag as a game loop would and notes what Input reports in
 * each frame. Input is global, so it is reset before and after use.
 */
#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <vector>

#include "engine/Input/Input.h"
#include "engine/Input/MouseDrag.h"

namespace {

using Engine::Input;
using Engine::MouseDrag;

// What the game reads of the mouse in one frame of a gesture.
struct MouseFrame {
    glm::vec2 Position;
    bool Down = false;
    bool Held = false;
    bool Up = false;

    bool operator==(const MouseFrame&) const = default;
};

// Takes the drag by value, so playing it leaves the case's own copy at its start.
std::vector<MouseFrame> Played(MouseDrag drag) {
    Input::Reset();
    std::vector<MouseFrame> frames;
    while (!drag.Done()) {
        drag.NextFrame();
        frames.push_back({Input::MousePosition(), Input::GetMouseButtonDown(0), Input::GetMouseButton(0),
                          Input::GetMouseButtonUp(0)});
        // Has to follow the reading: the press and the release each show for one frame only.
        Input::EndFrame();
    }
    Input::Reset();
    return frames;
}

TEST(MouseDragTest, PressesMovesInEvenStepsAndReleasesWhereTheDragEnded) {
    struct Case {
        const char* Name;
        MouseDrag Drag;
        std::vector<MouseFrame> Expected;
    };
    // The first drag covers 160 in 4 moves, 40 a frame; with the press and the release that makes
    // 6 frames. The move count of -3 leaves 2 frames, and the release still lands on the end
    // point.
    const Case cases[] = {
        {"a drag in four moves",
         MouseDrag({100, 200}, {260, 200}, 4),
         {{{100, 200}, true, true, false},
          {{140, 200}, false, true, false},
          {{180, 200}, false, true, false},
          {{220, 200}, false, true, false},
          {{260, 200}, false, true, false},
          {{260, 200}, false, false, true}}},
        {"a click: no moves",
         MouseDrag({50, 60}, {50, 60}, 0),
         {{{50, 60}, true, true, false}, {{50, 60}, false, false, true}}},
        {"a negative move count is a click",
         MouseDrag({0, 0}, {90, 0}, -3),
         {{{0, 0}, true, true, false}, {{90, 0}, false, false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Drag.Frames(), static_cast<int>(c.Expected.size()));
        EXPECT_EQ(Played(c.Drag), c.Expected);
    }
}

TEST(MouseDragTest, AFinishedDragLeavesTheMouseAlone) {
    Input::Reset();
    MouseDrag drag({10, 10}, {20, 10}, 1);
    while (!drag.Done()) {
        drag.NextFrame();
        Input::EndFrame();
    }
    // Moves the mouse away from the drag's end, so a further step that still wrote its position
    // would be noticed.
    Input::SetMousePosition({500, 500});
    drag.NextFrame();
    EXPECT_EQ(Input::MousePosition(), glm::vec2(500, 500));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    Input::Reset();
}

}  // namespace
