/*
 * Runs tweens held in reusable slots, from creation through stepping to cleaning. Update and
 * ManualUpdate go through RunClock, which adds the frame's time to each due tween outside a
 * sequence and hands the new total to Advance. Advance starts the tween, writes its value or walks
 * its sequence's timeline, fires callbacks and releases it at the end. A sequence moves its
 * children through that same Advance, so nesting is recursion. Release merely marks a slot dead;
 * Settle empties dead slots and frees them when the outermost Busy scope closes, so slot
 * references held across a callback stay good until then.
 */
#include "engine/Tween/TweenPool.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <utility>

#include "engine/Core/Log.h"
#include "engine/Tween/ShakePath.h"

namespace Engine {
namespace {

// The default handle stands for "none", both as the parent of a tween outside a sequence and as
// the child of a callback item.
bool HasTween(Tween tween) {
    return tween != Tween{};
}

// A time in seconds read from a caller; anything but a finite, non-negative number becomes 0.
double Seconds(double value, const char* what) {
    if (std::isfinite(value) && value >= 0.0) {
        return value;
    }
    Log::Error("Tween {} of {} seconds is not usable; using 0", what, value);
    return 0.0;
}

// glm's constructor takes w first, while the vec4 keeps it last.
glm::quat ToQuat(const glm::vec4& v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}
glm::vec4 ToVec4(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// Spherical interpolation that keeps turning at the same speed past 0 and 1, so overshooting
// eases overshoot the rotation too. The two rotations are expected within half a turn.
glm::quat SlerpUnclamped(const glm::quat& from, const glm::quat& to, float t) {
    // Rounding can push the dot product of two unit quaternions slightly past 1, where acos would
    // return NaN.
    const float cosine = std::clamp(glm::dot(from, to), -1.0f, 1.0f);
    // Near-equal rotations have a sine close to 0, which the division below cannot bear. A
    // normalized straight blend is as good as exact there: the limit is about 0.032 radians
    // between the quaternions.
    if (cosine > 0.9995f) {
        return glm::normalize(from + (to - from) * t);
    }
    const float angle = std::acos(cosine);
    const float sine = std::sin(angle);
    // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1. At t = 1.1 the first turns negative,
    // which carries the rotation past its end.
    return from * (std::sin((1.0f - t) * angle) / sine) + to * (std::sin(t * angle) / sine);
}

}  // namespace

// Scopes nest when a callback kills a tween or runs a clock, so the outermost one alone settles.
TweenPool::Busy::~Busy() {
    if (--_pool._busy == 0) {
        _pool.Settle();
    }
}

// Callbacks still held at exit may own things whose destructors reach the library; let them go
// while it is whole.
TweenPool::~TweenPool() {
    KillAll();
}

void TweenPool::Reserve(std::size_t tweens, std::size_t sequences, std::size_t steps) {
    const std::size_t before = _slots.size();
    while (_slots.size() < tweens) {
        _slots.emplace_back();
    }
    // The lowest new slot is taken first, as if the slots had been made one by one.
    for (std::size_t index = _slots.size(); index > before; --index) {
        // Growing from 2 slots to 5 pushes 4, 3, 2, and NewSlot, which pops from the back, takes 2
        // next.
        _free.push_back(static_cast<std::uint32_t>(index - 1));
    }
    // Each of these lists holds at most one entry per slot.
    _free.reserve(_slots.size());
    _dead.reserve(_slots.size());
    _running.reserve(_slots.size());
    _spareItems.reserve(_slots.size());
    // Spare timelines already held count towards the number asked for and keep the capacity they
    // have.
    for (std::size_t i = _spareItems.size(); i < sequences; ++i) {
        _spareItems.emplace_back().reserve(steps);
    }
}

TweenPool& TweenPool::Instance() {
    static TweenPool pool;
    return pool;
}

// Generation 0 belongs to no slot, since slots begin at 1 and Release skips 0 on wrapping. The
// Alive check matters too: KillAll and ActiveCount build handles from the current generation of
// slots that may be dead.
const TweenPool::Slot* TweenPool::Find(Tween tween) const {
    if (tween._generation == 0 || tween._index >= _slots.size()) {
        return nullptr;
    }
    const Slot& slot = _slots[tween._index];
    return slot.Alive && slot.Generation == tween._generation ? &slot : nullptr;
}

TweenPool::Slot* TweenPool::Find(Tween tween) {
    return const_cast<Slot*>(std::as_const(*this).Find(tween));
}

TweenPool::Slot* TweenPool::FindBuilding(Sequence sequence) {
    Slot* slot = Find(sequence);
    if (slot == nullptr) {
        return nullptr;
    }
    assert(slot->TweenKind == Kind::Sequence);
    assert(!slot->Started && "a sequence can only be built before it starts");
    return slot->Started ? nullptr : slot;
}

// Stricter than Find: a tween whose target has died still holds its slot until a clock or Advance
// comes across it, but no longer counts as active.
bool TweenPool::IsActive(Tween tween) const {
    const Slot* slot = Find(tween);
    return slot != nullptr && (slot->TargetLife == nullptr || slot->TargetLife->Alive);
}

bool TweenPool::IsPlaying(Tween tween) const {
    return IsActive(tween) && !Find(tween)->Paused;
}

Tween TweenPool::NewSlot(Kind kind, const Object* target) {
    std::uint32_t index = 0;
    if (_free.empty()) {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    } else {
        index = _free.back();
        _free.pop_back();
    }
    // Everything a dead tween may have left behind was cleared by Settle; the rest is reset here,
    // keeping the storage of the vectors for the next tenant.
    Slot& slot = _slots[index];
    slot.Alive = true;
    // Serials only rise, which lets KillTarget tell older tweens from those created while it runs,
    // even when they land in a low slot.
    slot.Serial = ++_serial;
    slot.TweenKind = kind;
    slot.TargetLife = target != nullptr ? target->Life() : nullptr;
    slot.Start = glm::vec4(0.0f);
    slot.End = glm::vec4(0.0f);
    slot.Delay = 0.0;
    slot.Duration = 0.0;
    slot.Loops = 1;
    slot.Looping = LoopType::Restart;
    slot.Clock = UpdateType::Normal;
    slot.IgnoreTimeScale = false;
    slot.Paused = false;
    slot.Started = false;
    slot.Completed = false;
    slot.Elapsed = 0.0;
    slot.Parent = Tween{};
    // A shake goes along its waypoints at an even pace unless told otherwise.
    slot.Easing = kind == Kind::Shake ? Ease::Linear : Ease::OutQuad;
    slot.Curve.reset();
    slot.Shake = ShakeSettings{};
    slot.LastStart = 0.0;
    // Below 0, so that the first step is taken even when it goes to time 0, where elements may be
    // waiting.
    slot.Cursor = -1.0;

    const Tween tween(index, slot.Generation);
    // Tweens enter this list before anyone knows whether they will join a sequence. RunClock skips
    // those that did, and Settle drops them.
    _running.push_back(tween);
    return tween;
}

// The getter is stored, not called: Startup reads the starting value once the delay is over, so
// changes made to the target before then count.
Tween TweenPool::Create(Kind kind, const Object* target, Getter getter, Setter setter, glm::vec4 end,
                        float duration) {
    assert(getter && setter);
    const Tween tween = NewSlot(kind, target);
    Slot& slot = _slots[tween._index];
    slot.Get = std::move(getter);
    slot.Set = std::move(setter);
    slot.End = end;
    slot.Duration = Seconds(duration, "duration");
    return tween;
}

Tween TweenPool::CreateShake(const Object* target, Getter getter, Setter setter, float duration,
                             const ShakeSettings& settings) {
    // The end value stays unused for a shake, whose offsets come from the waypoints Startup
    // builds.
    const Tween tween =
        Create(Kind::Shake, target, std::move(getter), std::move(setter), glm::vec4(0.0f), duration);
    _slots[tween._index].Shake = settings;
    return tween;
}

Sequence TweenPool::CreateSequence() {
    const Tween tween = NewSlot(Kind::Sequence, nullptr);
    // The room of a dead sequence's timeline, so that building one in play allocates nothing.
    if (!_spareItems.empty()) {
        // The slot's own list holds nothing at this point, because Settle moved its storage to the
        // spares.
        _slots[tween._index].Items = std::move(_spareItems.back());
        _spareItems.pop_back();
    }
    return Sequence(tween);
}

void TweenPool::SetDelay(Tween tween, float seconds) {
    Slot* slot = Find(tween);
    if (slot == nullptr || slot->Started) {
        return;
    }
    // Insert copied the tween's length into the timeline item, so a later change would not reach
    // the sequence.
    assert(!HasTween(slot->Parent) && "a tween's timing is fixed once it is in a sequence");
    if (!HasTween(slot->Parent)) {
        slot->Delay = Seconds(seconds, "delay");
    }
}

void TweenPool::SetEase(Tween tween, Ease ease) {
    if (Slot* slot = Find(tween)) {
        slot->Easing = ease;
        // Progress prefers a curve over the named ease, so an old curve must go for the new ease
        // to show.
        slot->Curve.reset();
    }
}

void TweenPool::SetEase(Tween tween, std::shared_ptr<const AnimationCurve> curve) {
    if (Slot* slot = Find(tween)) {
        // A null curve brings back the named ease.
        slot->Curve = std::move(curve);
    }
}

void TweenPool::SetLoops(Tween tween, int loops, LoopType type) {
    Slot* slot = Find(tween);
    if (slot == nullptr || slot->Started) {
        return;
    }
    assert(slot->TweenKind != Kind::Sequence && "sequences do not loop; loop the tweens inside them");
    assert(!HasTween(slot->Parent) && "a tween's timing is fixed once it is in a sequence");
    if (slot->TweenKind == Kind::Sequence || HasTween(slot->Parent)) {
        return;
    }
    // Any negative count becomes -1, looping until killed, and 0 becomes 1.
    slot->Loops = loops < 0 ? -1 : std::max(loops, 1);
    slot->Looping = type;
}

// Clock and time scale are read for tweens outside sequences; one inside follows the time its
// sequence gives it.
void TweenPool::SetUpdate(Tween tween, UpdateType type, bool ignoreTimeScale) {
    if (Slot* slot = Find(tween)) {
        slot->Clock = type;
        slot->IgnoreTimeScale = ignoreTimeScale;
    }
}

void TweenPool::SetTarget(Tween tween, const Object& target) {
    Slot* slot = Find(tween);
    if (slot == nullptr) {
        return;
    }
    // A shortcut's setter writes to the object it was made for; watching another would let it
    // outlive that one.
    assert(slot->TargetLife == nullptr && "a tween's target is set once");
    if (slot->TargetLife == nullptr) {
        slot->TargetLife = target.Life();
    }
}

void TweenPool::SetOnStart(Tween tween, std::function<void()> callback) {
    if (Slot* slot = Find(tween)) {
        slot->OnStart = std::move(callback);
    }
}

void TweenPool::SetOnUpdate(Tween tween, std::function<void()> callback) {
    if (Slot* slot = Find(tween)) {
        slot->OnUpdate = std::move(callback);
    }
}

void TweenPool::SetOnComplete(Tween tween, std::function<void()> callback) {
    if (Slot* slot = Find(tween)) {
        slot->OnComplete = std::move(callback);
    }
}

void TweenPool::SetPaused(Tween tween, bool paused) {
    if (Slot* slot = Find(tween)) {
        // The flag is read by RunClock and not by Advance, so killing a paused tween with
        // completion still takes it to its end.
        slot->Paused = paused;
    }
}

bool TweenPool::Kill(Tween tween, bool complete) {
    Slot* slot = Find(tween);
    if (slot == nullptr) {
        return false;
    }
    Busy busy(*this);
    // Completed is set before OnComplete runs, so a callback that kills its own tween with
    // completion does not finish it a second time.
    if (complete && !slot->Completed) {
        if (slot->Loops < 0) {
            // Looping for good: finish the loop under way.
            const double position = std::max(0.0, slot->Elapsed - slot->Delay);
            // With a delay of 0.5, a duration of 2 and 5.5 seconds elapsed, the position is 5 and
            // the third loop is under way, so Loops becomes 3 and Span gives 6.5. The cap keeps
            // the conversion to int in range.
            const double loop = slot->Duration > 0.0 ? std::floor(position / slot->Duration) + 1.0 : 1.0;
            slot->Loops = static_cast<int>(std::min(loop, double{std::numeric_limits<int>::max()}));
        }
        Advance(tween, Span(*slot));
    }
    // Advance has usually released the tween by now, and then this does nothing.
    Release(tween);
    return true;
}

bool TweenPool::Insert(Sequence sequence, double position, Tween tween) {
    Slot* owner = FindBuilding(sequence);
    Slot* child = Find(tween);
    if (owner == nullptr || child == nullptr) {
        return false;
    }
    bool ancestor = false;
    // Every parent met on the climb is live, because releasing a sequence releases its children
    // with it.
    for (Tween up = sequence; HasTween(up); up = Find(up)->Parent) {
        ancestor = ancestor || up == tween;
    }
    assert(!ancestor && "a sequence cannot contain itself");
    assert(!HasTween(child->Parent) && "a tween can belong to one sequence only");
    assert(!child->Started && "a tween that has started cannot join a sequence");
    assert(child->Loops >= 0 && "a tween that loops for good has no end to place in a sequence");
    // Repeats the assertions for builds where they are compiled out.
    if (ancestor || HasTween(child->Parent) || child->Started || child->Loops < 0) {
        return false;
    }
    child->Parent = sequence;
    Item item;
    item.Position = std::isfinite(position) ? std::max(position, 0.0) : 0.0;
    // Measured once, here, with delay and loops included: a delay of 0.5 and three loops of 2
    // seconds give 6.5. A nested sequence therefore has to be filled before it is inserted.
    item.Span = Span(*child);
    item.End = item.Position + item.Span;
    item.Child = tween;
    owner->Duration = std::max(owner->Duration, item.End);
    owner->Items.push_back(std::move(item));
    return true;
}

void TweenPool::Append(Sequence sequence, Tween tween) {
    if (Slot* owner = FindBuilding(sequence)) {
        // Read before Insert, which lengthens the sequence. Appending 2 seconds and then 3 puts
        // the second tween at 2, and LastStart with it.
        const double position = owner->Duration;
        if (Insert(sequence, position, tween)) {
            owner->LastStart = position;
        }
    }
}

void TweenPool::Join(Sequence sequence, Tween tween) {
    if (Slot* owner = FindBuilding(sequence)) {
        // LastStart is left alone, so several joined tweens share one start. A 4-second tween
        // joined at 2 to a 5-second sequence stretches it to 6.
        Insert(sequence, owner->LastStart, tween);
    }
}

void TweenPool::AppendInterval(Sequence sequence, double seconds) {
    if (Slot* owner = FindBuilding(sequence)) {
        // A tween joined after an interval starts together with the gap, not after it.
        owner->LastStart = owner->Duration;
        owner->Duration += Seconds(seconds, "interval");
    }
}

void TweenPool::InsertCallback(Sequence sequence, double position, std::function<void()> callback) {
    if (Slot* owner = FindBuilding(sequence)) {
        Item item;
        item.Position = std::isfinite(position) ? std::max(position, 0.0) : 0.0;
        // A callback takes no time, but one placed beyond the end still lengthens the sequence.
        item.End = item.Position;
        item.Callback = std::move(callback);
        owner->Duration = std::max(owner->Duration, item.End);
        owner->Items.push_back(std::move(item));
    }
}

void TweenPool::AppendCallback(Sequence sequence, std::function<void()> callback) {
    if (Slot* owner = FindBuilding(sequence)) {
        owner->LastStart = owner->Duration;
        InsertCallback(sequence, owner->Duration, std::move(callback));
    }
}

int TweenPool::KillTarget(const Object& target, bool complete) {
    // Held for the whole walk, so that no slot killed here is cleaned and given to a new tween
    // before the loops are done.
    Busy busy(*this);
    const std::shared_ptr<ObjectLife>& life = target.Life();
    // Tweens that completing ones start on the same target are left running.
    const std::uint64_t last = _serial;
    int killed = 0;
    // Whole sequences first, so that a targeted sequence completes its own tweens in order.
    for (const bool nested : {false, true}) {
        const std::size_t count = _slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Slot& slot = _slots[i];
            if (slot.Alive && slot.Serial <= last && slot.TargetLife == life &&
                HasTween(slot.Parent) == nested) {
                // Children that die along with their sequence are not counted on their own, as
                // they are already dead when the walk reaches them.
                killed += Kill(Tween(static_cast<std::uint32_t>(i), slot.Generation), complete) ? 1 : 0;
            }
        }
    }
    return killed;
}

void TweenPool::KillAll() {
    Busy busy(*this);
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        // Releases without advancing, so no completion callbacks run and the slot list cannot grow
        // during the loop.
        Release(Tween(static_cast<std::uint32_t>(i), _slots[i].Generation));
    }
}

void TweenPool::ManualUpdate(float scaledDelta, float unscaledDelta) {
    RunClock(UpdateType::Manual, scaledDelta, unscaledDelta);
}

void TweenPool::Update(float unscaledDelta) {
    // The Normal clock has no scaled time of its own, so both arguments are the same.
    RunClock(UpdateType::Normal, unscaledDelta, unscaledDelta);
}

int TweenPool::ActiveCount() const {
    int count = 0;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        // Sequences, the tweens inside them and paused tweens all count.
        count += IsActive(Tween(static_cast<std::uint32_t>(i), _slots[i].Generation)) ? 1 : 0;
    }
    return count;
}

void TweenPool::RunClock(UpdateType clock, float scaledDelta, float unscaledDelta) {
    Busy busy(*this);
    // Tweens created by callbacks during this walk wait for the next one.
    const std::size_t count = _running.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied by index, since a callback that creates a tween may make the vector reallocate.
        const Tween tween = _running[i];
        const Slot* slot = Find(tween);
        if (slot == nullptr || HasTween(slot->Parent)) {
            continue;
        }
        if (!IsActive(tween)) {
            Release(tween);  // its target is gone, whichever clock it is on
            continue;
        }
        if (slot->Clock != clock) {
            continue;
        }
        const float delta =
            clock == UpdateType::Manual && !slot->IgnoreTimeScale ? scaledDelta : unscaledDelta;
        // Written as a negation so that NaN is turned away along with zero and negative steps.
        if (slot->Paused || !(delta > 0.0f) || !std::isfinite(delta)) {
            continue;
        }
        Advance(tween, slot->Elapsed + delta);
    }
}

// Takes the total time since the tween's beginning, delay included, not a step. Callers hold a
// Busy scope, so the slot pointer outlives callbacks that kill the tween; whether to carry on is
// asked again after each of them.
void TweenPool::Advance(Tween tween, double elapsed) {
    Slot* slot = Find(tween);
    if (slot == nullptr) {
        return;
    }
    if (!IsActive(tween)) {
        Release(tween);
        return;
    }
    slot->Elapsed = elapsed;
    if (!slot->Started) {
        if (elapsed < slot->Delay) {
            return;
        }
        // Set before any callback, so that completing the tween from inside OnStart does not start
        // it again.
        slot->Started = true;
        Startup(*slot);
        if (!FireOnce(tween, &Slot::OnStart)) {
            return;
        }
    }

    const double position = elapsed - slot->Delay;
    // A tween without duration completes at once, even if set to loop for good, which also keeps
    // Progress from dividing by zero.
    const bool complete = slot->Duration <= 0.0 || (slot->Loops >= 0 && elapsed >= Span(*slot));
    if (slot->TweenKind == Kind::Sequence) {
        // The full duration is passed on completion, so that elements at the very end of the
        // timeline are reached despite rounding.
        StepSequence(tween, complete ? slot->Duration : std::min(position, slot->Duration));
    } else {
        Apply(*slot, position, complete);
    }
    // A setter, or a callback inside the sequence, may have killed this tween. OnUpdate also fires
    // on the last step, ahead of OnComplete.
    if (!IsActive(tween) || !FireRepeating(tween, &Slot::OnUpdate)) {
        return;
    }
    if (complete) {
        slot->Completed = true;
        if (FireOnce(tween, &Slot::OnComplete)) {
            Release(tween);
        }
    }
}

void TweenPool::Startup(Slot& slot) {
    switch (slot.TweenKind) {
        case Kind::Value:
            slot.Start = slot.Get();
            break;
        case Kind::Rotation:
            slot.Start = ToVec4(glm::normalize(ToQuat(slot.Get())));
            slot.End = ToVec4(glm::normalize(ToQuat(slot.End)));
            // q and -q are the same rotation; pick the one less than half a turn away.
            if (glm::dot(slot.Start, slot.End) < 0.0f) {
                slot.End = -slot.End;
            }
            break;
        case Kind::Shake:
            slot.Start = slot.Get();
            // The path is built once per tween, so its loops repeat it. Random numbers are drawn
            // in the order shakes start, so a seed gives the same paths for the same order.
            ShakePath::Build(slot.Waypoints, static_cast<float>(slot.Duration), slot.Shake.Strength,
                             slot.Shake.Vibrato, slot.Shake.Randomness, slot.Shake.FadeOut, _random);
            break;
        case Kind::Sequence:
            break;
    }
}

// Take a tween over 0 to 2, a callback at 2, a second tween over 2 to 5 and a first frame reaching
// 3. The turns stop at 0, 2 and 3: the first tween starts; it ends, the callback runs and the
// second starts; the second moves to 1. Elements due at the same moment go in the order they were
// added.
void TweenPool::StepSequence(Tween sequence, double to) {
    Slot* slot = Find(sequence);
    double cursor = slot->Cursor;
    if (cursor >= 0.0 && to <= cursor) {
        return;
    }
    // Walk the timeline from one element's start or end to the next, so that callbacks and the
    // starts and ends of tweens happen in time order even when a long frame spans several.
    while (true) {
        // The nearest boundary after the cursor, or the frame's end. It is always beyond the
        // cursor, so the loop comes to an end.
        double next = to;
        for (const Item& item : slot->Items) {
            if (item.Position > cursor && item.Position < next) {
                next = item.Position;
            }
            if (item.End > cursor && item.End < next) {
                next = item.End;
            }
        }
        for (std::size_t i = 0; i < slot->Items.size(); ++i) {
            // The reference holds across callbacks, because FindBuilding refuses additions to a
            // started sequence.
            Item& item = slot->Items[i];
            if (item.Position > next) {
                continue;
            }
            if (!HasTween(item.Child)) {
                if (!item.Fired) {
                    // Marked before the call: a callback that completes its own sequence walks
                    // this timeline again and must not run twice.
                    item.Fired = true;
                    const std::function<void()> callback = std::move(item.Callback);
                    item.Callback = nullptr;
                    if (callback) {
                        callback();
                    }
                }
            } else if (const Slot* child = Find(item.Child)) {
                // A tween is moved at the boundaries where it starts or ends and at the frame's end.
                if (next >= to || next >= item.End || !child->Started) {
                    // At the end the stored span is passed as it is, since next minus the position
                    // could round to just below it and leave the child unfinished.
                    Advance(item.Child, next >= item.End ? item.Span : next - item.Position);
                }
            }
            if (!IsActive(sequence)) {
                return;
            }
        }
        slot->Cursor = next;
        if (next >= to) {
            return;
        }
        cursor = next;
    }
}

void TweenPool::Apply(Slot& slot, double position, bool complete) {
    const float progress = Progress(slot, position, complete);
    switch (slot.TweenKind) {
        case Kind::Value:
            slot.Set(slot.Start + (slot.End - slot.Start) * progress);
            break;
        case Kind::Rotation:
            slot.Set(ToVec4(SlerpUnclamped(ToQuat(slot.Start), ToQuat(slot.End), progress)));
            break;
        case Kind::Shake: {
            glm::vec3 value = glm::vec3(slot.Start) + ShakePath::Evaluate(slot.Waypoints, progress);
            if (slot.Shake.Snapping) {
                // Rounds the final value, not the offset, so the result is whole even when the
                // start is not.
                value = glm::round(value);
            }
            slot.Set(glm::vec4(value, 0.0f));
            break;
        }
        case Kind::Sequence:
            break;
    }
}

float TweenPool::Progress(const Slot& slot, double position, bool complete) {
    double t = 1.0;
    if (complete) {
        // An even number of back-and-forth loops finishes where it began: two loops end at 0,
        // three at 1.
        const bool backAtStart = slot.Looping == LoopType::Yoyo && slot.Loops % 2 == 0;
        t = backAtStart ? 0.0 : 1.0;
    } else {
        // With a duration of 2, position 5 lies in loop 2 at local time 1, giving 0.5. In Yoyo,
        // position 3.5 lies in loop 1 at 1.5, mirrored to 0.5, giving 0.25.
        const double loop = std::floor(position / slot.Duration);
        double local = position - loop * slot.Duration;
        if (slot.Looping == LoopType::Yoyo && std::fmod(loop, 2.0) == 1.0) {
            local = slot.Duration - local;
        }
        t = local / slot.Duration;
    }
    const float time = static_cast<float>(t);
    // Mirroring changed the time, not the eased value, so the way back retraces the same curve.
    return slot.Curve != nullptr ? slot.Curve->Evaluate(time) : EvaluateEase(slot.Easing, time);
}

double TweenPool::Span(const Slot& slot) {
    // A tween looping for good, with Loops at -1, is measured as a single loop.
    return slot.Delay + slot.Duration * std::max(slot.Loops, 1);
}

void TweenPool::Release(Tween tween) {
    Slot* slot = Find(tween);
    if (slot == nullptr) {
        return;
    }
    assert(_busy > 0 && "tweens die only inside a Busy scope, so that cleaning waits for callbacks to end");
    slot->Alive = false;
    // Existing handles stop matching at once, well before the slot is cleaned.
    if (++slot->Generation == 0) {
        slot->Generation = 1;
    }
    _dead.push_back(tween._index);
    for (const Item& item : slot->Items) {
        // Children that have already finished or been killed are turned away by Find.
        Release(item.Child);
    }
}

void TweenPool::Settle() {
    // Destroying a callback below may kill a tween, whose Busy scope then falls to zero and calls
    // back in here; the outer loop handles what it added.
    if (_settling) {
        return;
    }
    _settling = true;
    std::erase_if(_running, [this](Tween tween) {
        const Slot* slot = Find(tween);
        return slot == nullptr || HasTween(slot->Parent);
    });
    // Clearing a callback may destroy what it holds, and that may kill or start tweens; both are
    // fine here, the loop picks up what they add.
    while (!_dead.empty()) {
        const std::uint32_t index = _dead.back();
        _dead.pop_back();
        Slot& slot = _slots[index];
        slot.Get = nullptr;
        slot.Set = nullptr;
        slot.OnStart = nullptr;
        slot.OnUpdate = nullptr;
        slot.OnComplete = nullptr;
        slot.Items.clear();
        if (slot.Items.capacity() > 0) {
            _spareItems.push_back(std::move(slot.Items));
            slot.Items = {};
        }
        slot.Waypoints.clear();
        slot.TargetLife.reset();
        // Offered last: clearing the fields above may start new tweens, and one given this slot
        // too early would be wiped with it.
        _free.push_back(index);
    }
    _settling = false;
}

// Returns whether the caller may carry on with the tween. The callback is emptied before it runs,
// so a nested Advance cannot fire it again.
bool TweenPool::FireOnce(Tween tween, std::function<void()> Slot::*callback) {
    Slot& slot = _slots[tween._index];
    if (!(slot.*callback)) {
        return true;
    }
    const std::function<void()> call = std::move(slot.*callback);
    slot.*callback = nullptr;
    call();
    return IsActive(tween);
}

bool TweenPool::FireRepeating(Tween tween, std::function<void()> Slot::*callback) {
    Slot& slot = _slots[tween._index];
    if (!(slot.*callback)) {
        return true;
    }
    // Moved out for the call, so that the callback may replace itself or kill its tween.
    std::function<void()> call = std::move(slot.*callback);
    slot.*callback = nullptr;
    call();
    if (!IsActive(tween)) {
        return false;
    }
    // An empty field means the callback did not replace itself, so it goes back for the next step;
    // otherwise the replacement stays.
    if (!(slot.*callback)) {
        slot.*callback = std::move(call);
    }
    return true;
}

}  // namespace Engine
