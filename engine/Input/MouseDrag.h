#pragma once

#include <glm/vec2.hpp>

namespace Engine {

// A left-button mouse drag played into the input one frame at a time, as a player's hand makes it:
// pressed at `from` in the first frame, moved to `to` in `moves` even steps (one a frame), released
// at `to` in the frame after. With no moves it is a click: pressed in one frame, released in the
// next. Replays, the level check and tests drive the game with it.
class MouseDrag {
  public:
    MouseDrag(glm::vec2 from, glm::vec2 to, int moves);

    // Puts the mouse where the drag has it in the coming frame; call once before each frame.
    void NextFrame();
    bool Done() const { return _frame == Frames(); }
    // The frames the whole drag takes: the press, the moves, the release.
    int Frames() const { return _moves + 2; }

  private:
    glm::vec2 _from;
    glm::vec2 _to;
    int _moves;
    int _frame = 0;
};

}  // namespace Engine
