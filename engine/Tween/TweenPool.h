#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <random>
#include <vector>

#include "engine/Core/Object.h"
#include "engine/Tween/AnimationCurve.h"
#include "engine/Tween/Sequence.h"
#include "engine/Tween/Tween.h"

namespace Engine {

// The storage and the stepping of every tween; Tween, Sequence and Tweens are its front ends, and
// nothing else includes this header.
//
// Tweens live in reused slots. A slot's generation changes whenever its tween dies, so a handle
// (slot index + generation) to a dead tween never reaches the slot's next tenant. A dead slot is
// only cleaned and offered for reuse once no update or callback is running, so a callback can kill
// its own tween safely. Updates allocate nothing: the slot store, the list of running tweens and
// the free list only grow when tweens are created or killed, and callbacks are moved, not copied,
// around their calls.
class TweenPool {
  public:
    enum class Kind : std::uint8_t { Value, Rotation, Shake, Sequence };

    using Getter = std::function<glm::vec4()>;
    using Setter = std::function<void(const glm::vec4&)>;

    struct ShakeSettings {
        glm::vec3 Strength{0.0f};
        int Vibrato = 0;
        float Randomness = 0.0f;
        bool Snapping = false;
        bool FadeOut = false;
    };

    static TweenPool& Instance();
    ~TweenPool();
    TweenPool(const TweenPool&) = delete;
    TweenPool& operator=(const TweenPool&) = delete;

    Tween Create(Kind kind, const Object* target, Getter getter, Setter setter, glm::vec4 end,
                 float duration);
    Tween CreateShake(const Object* target, Getter getter, Setter setter, float duration,
                      const ShakeSettings& settings);
    Sequence CreateSequence();

    bool IsActive(Tween tween) const;
    bool IsPlaying(Tween tween) const;
    void SetDelay(Tween tween, float seconds);
    void SetEase(Tween tween, Ease ease);
    void SetEase(Tween tween, std::shared_ptr<const AnimationCurve> curve);
    void SetLoops(Tween tween, int loops, LoopType type);
    void SetUpdate(Tween tween, UpdateType type, bool ignoreTimeScale);
    void SetTarget(Tween tween, const Object& target);
    void SetOnStart(Tween tween, std::function<void()> callback);
    void SetOnUpdate(Tween tween, std::function<void()> callback);
    void SetOnComplete(Tween tween, std::function<void()> callback);
    void SetPaused(Tween tween, bool paused);
    // Returns whether the handle named a live tween.
    bool Kill(Tween tween, bool complete);

    bool Insert(Sequence sequence, double position, Tween tween);
    void Append(Sequence sequence, Tween tween);
    void Join(Sequence sequence, Tween tween);
    void AppendInterval(Sequence sequence, double seconds);
    void InsertCallback(Sequence sequence, double position, std::function<void()> callback);
    void AppendCallback(Sequence sequence, std::function<void()> callback);

    int KillTarget(const Object& target, bool complete);
    void KillAll();
    void ManualUpdate(float scaledDelta, float unscaledDelta);
    void Update(float unscaledDelta);
    int ActiveCount() const;
    void Reserve(std::size_t tweens, std::size_t sequences, std::size_t steps);
    void SetRandomSeed(std::uint32_t seed) { _random.seed(seed); }

  private:
    TweenPool() = default;

    struct Item {
        double Position = 0.0;  // seconds from the sequence's start
        double Span = 0.0;      // the child's length, delay included; 0 for a callback
        double End = 0.0;
        Tween Child;  // none for a callback
        std::function<void()> Callback;
        bool Fired = false;
    };

    struct Slot {
        std::uint32_t Generation = 1;
        bool Alive = false;
        std::uint64_t Serial = 0;  // creation order
        Kind TweenKind = Kind::Value;
        std::shared_ptr<ObjectLife> TargetLife;  // empty: no target

        Getter Get;
        Setter Set;
        glm::vec4 Start{0.0f};
        glm::vec4 End{0.0f};

        double Delay = 0.0;
        double Duration = 0.0;  // one loop; a sequence's timeline length
        int Loops = 1;          // -1: until killed
        LoopType Looping = LoopType::Restart;
        UpdateType Clock = UpdateType::Normal;
        bool IgnoreTimeScale = false;
        bool Paused = false;
        bool Started = false;
        bool Completed = false;
        double Elapsed = 0.0;  // seconds since creation on its clock, delay included
        Tween Parent;          // the sequence it belongs to, or none

        Ease Easing = Ease::OutQuad;
        std::shared_ptr<const AnimationCurve> Curve;  // eases by it instead when set

        ShakeSettings Shake;
        std::vector<glm::vec3> Waypoints;

        std::vector<Item> Items;
        double LastStart = 0.0;  // where the last appended element begins
        double Cursor = -1.0;    // timeline position reached; negative before the start

        std::function<void()> OnStart;
        std::function<void()> OnUpdate;
        std::function<void()> OnComplete;
    };

    // Counts the updates and callbacks under way; dead slots are cleaned when it falls to zero.
    class Busy {
      public:
        explicit Busy(TweenPool& pool) : _pool(pool) { ++_pool._busy; }
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

      private:
        TweenPool& _pool;
    };

    // The slot of a tween that has not died; its target may be gone.
    const Slot* Find(Tween tween) const;
    Slot* Find(Tween tween);
    // The slot of a sequence that is still being built.
    Slot* FindBuilding(Sequence sequence);
    Tween NewSlot(Kind kind, const Object* target);
    void RunClock(UpdateType clock, float scaledDelta, float unscaledDelta);
    void Advance(Tween tween, double elapsed);
    void StepSequence(Tween sequence, double to);
    void Startup(Slot& slot);
    void Apply(Slot& slot, double position, bool complete);
    static float Progress(const Slot& slot, double position, bool complete);
    void Release(Tween tween);
    void Settle();
    bool FireOnce(Tween tween, std::function<void()> Slot::*callback);
    bool FireRepeating(Tween tween, std::function<void()> Slot::*callback);
    static double Span(const Slot& slot);

    std::deque<Slot> _slots;  // a deque, so slots never move while a callback runs
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _dead;            // killed, waiting to be cleaned
    std::vector<std::vector<Item>> _spareItems;  // emptied timelines of dead sequences, for new ones
    std::vector<Tween> _running;                 // created outside sequences, oldest first
    std::uint64_t _serial = 0;
    int _busy = 0;
    bool _settling = false;
    std::mt19937 _random{0x5eed};
};

}  // namespace Engine
