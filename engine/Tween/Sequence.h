#pragma once

#include <functional>

#include "engine/Tween/Tween.h"

namespace Engine {

// A timeline of tweens, intervals and callbacks that plays as one tween. Build it before it starts
// (on the first update of its clock): tweens placed in it stop running on their own and follow the
// sequence's clock, and a tween can belong to one sequence only. A sequence does not loop and
// ignores eases.
//
//   Tweens::CreateSequence().AppendInterval(1.0f).AppendCallback([this] { Play(); })
//       .SetUpdate(UpdateType::Manual);
class Sequence : public Tween {
  public:
    Sequence() = default;

    // Places the tween at the end of the timeline.
    Sequence Append(Tween tween) const;
    // Places the tween where the last appended tween, interval or callback begins.
    Sequence Join(Tween tween) const;
    // Places the tween at `position` seconds from the sequence's start.
    Sequence Insert(float position, Tween tween) const;
    // Adds `seconds` of waiting at the end of the timeline.
    Sequence AppendInterval(float seconds) const;
    // Runs the callback at the end of the timeline as it stands.
    Sequence AppendCallback(std::function<void()> callback) const;
    // Runs the callback at `position` seconds from the sequence's start.
    Sequence InsertCallback(float position, std::function<void()> callback) const;

  private:
    friend class TweenPool;

    explicit Sequence(Tween tween) : Tween(tween) {}
};

}  // namespace Engine
