/*
 * Forwards each call on a tween handle to the single TweenPool, which keeps the tween's state,
 * while the handle holds just an index and a generation. The methods can be const because they
 * change the pool's record and not the handle. Setters return a copy of the same handle, so
 * chained calls all reach one tween.
 */
#include "engine/Tween/Tween.h"

#include <utility>

#include "engine/Tween/TweenPool.h"

namespace Engine {

bool Tween::IsActive() const {
    return TweenPool::Instance().IsActive(*this);
}

bool Tween::IsPlaying() const {
    return TweenPool::Instance().IsPlaying(*this);
}

// The handle comes back even when the delay is ignored because the tween has started, so a chain
// gives no sign of it.
Tween Tween::SetDelay(float seconds) const {
    TweenPool::Instance().SetDelay(*this, seconds);
    return *this;
}

Tween Tween::SetEase(Ease ease) const {
    TweenPool::Instance().SetEase(*this, ease);
    return *this;
}

// Moving the by-value pointer hands over its reference without another atomic count change.
Tween Tween::SetEase(std::shared_ptr<const AnimationCurve> curve) const {
    TweenPool::Instance().SetEase(*this, std::move(curve));
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    TweenPool::Instance().SetLoops(*this, loops, type);
    return *this;
}

Tween Tween::SetUpdate(UpdateType type, bool ignoreTimeScale) const {
    TweenPool::Instance().SetUpdate(*this, type, ignoreTimeScale);
    return *this;
}

Tween Tween::SetTarget(const Object& target) const {
    TweenPool::Instance().SetTarget(*this, target);
    return *this;
}

Tween Tween::OnStart(std::function<void()> callback) const {
    TweenPool::Instance().SetOnStart(*this, std::move(callback));
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    TweenPool::Instance().SetOnUpdate(*this, std::move(callback));
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    TweenPool::Instance().SetOnComplete(*this, std::move(callback));
    return *this;
}

// Passes a state, not a toggle, so pausing twice requests the same as pausing once.
void Tween::Pause() const {
    TweenPool::Instance().SetPaused(*this, true);
}

void Tween::Play() const {
    TweenPool::Instance().SetPaused(*this, false);
}

// The handle keeps its numbers afterwards; IsActive() tells whether they still name a live tween.
void Tween::Kill(bool complete) const {
    TweenPool::Instance().Kill(*this, complete);
}

}  // namespace Engine
