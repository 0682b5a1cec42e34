#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Tween/Ease.h"

namespace Engine {

class AnimationCurve;
class Object;

// Which clock advances a tween.
enum class UpdateType : int32_t {
    // The library's own per-frame clock (Tweens::Update), run by the engine loop after the scene's
    // Update; it ignores the time scale. The default for every new tween.
    Normal = 0,
    // The clock the game's frame loop advances by hand (Tweens::ManualUpdate), by the scaled frame
    // time unless the tween ignores the time scale. Gameplay tweens run here, so pausing the game
    // (time scale 0) freezes them.
    Manual = 1,
};

enum class LoopType : int32_t {
    Restart = 0,  // every loop runs from the start value to the end value
    Yoyo = 1,     // loops alternate forwards and backwards
};

// A handle to a running tween or sequence: a small value that is cheap to copy and store. Once the
// tween completes or is killed the handle goes stale: it reads as inactive and every operation on
// it does nothing, even after the library has reused the tween's storage for a new tween. A
// default-constructed handle is stale from the start.
//
// Settings return the handle so they can be chained:
//   Tweens::ScaleTo(rect, 1.0f, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete(done);
//
// Callbacks run inside the update of the tween's clock. They may kill this or any other tween and
// start new ones; a tween started inside a callback is first advanced by the next update.
class Tween {
  public:
    Tween() = default;

    // Neither completed nor killed (its target may be gone; it notices on its next update).
    bool IsActive() const;
    // Active and not paused (a tween waiting out its start delay is playing).
    bool IsPlaying() const;

    // Seconds to wait before the tween starts; the start value is read when the wait ends. Only
    // before the tween has started; ignored afterwards.
    Tween SetDelay(float seconds) const;
    // The default ease is Ease::OutQuad (Ease::Linear for shakes); sequences ignore eases.
    Tween SetEase(Ease ease) const;
    // Eases by a curve of value over normalised time. The tween shares the curve rather than copying
    // it, so that easing by an authored curve allocates nothing; the curve is not changed meanwhile.
    Tween SetEase(std::shared_ptr<const AnimationCurve> curve) const;
    // How many times the tween runs; -1 loops until killed. Only before the tween has started.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // Picks the clock. `ignoreTimeScale` makes a Manual tween run on the unscaled frame time; the
    // Normal clock always does.
    Tween SetUpdate(UpdateType type, bool ignoreTimeScale = false) const;
    // Ties a tween to an object, once: it is killed (without completing) when the object is
    // deleted, and Tweens::Kill(object) reaches it. Shortcut tweens are tied to their target already.
    Tween SetTarget(const Object& target) const;

    // Runs once, when the start delay has passed, before the first value is applied.
    Tween OnStart(std::function<void()> callback) const;
    // Runs after every update that applied a value, including the last one.
    Tween OnUpdate(std::function<void()> callback) const;
    // Runs once, when the tween reaches its end (or is killed with `complete`).
    Tween OnComplete(std::function<void()> callback) const;

    // Only tweens outside sequences pause; a sequence drives its tweens itself.
    void Pause() const;
    void Play() const;

    // Stops the tween for good. With `complete` it first jumps to its end value and runs its
    // completion callback (a looping tween ends its current loop). Does nothing on a stale handle.
    void Kill(bool complete = false) const;

    bool operator==(const Tween&) const = default;

  protected:
    Tween(std::uint32_t index, std::uint32_t generation) : _index(index), _generation(generation) {}

  private:
    friend class TweenPool;

    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;  // 0 never names a tween
};

}  // namespace Engine
