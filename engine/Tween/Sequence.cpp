/*
 * Builds a timeline by handing each step to the shared TweenPool, together with this sequence as
 * the handle to change. The methods change nothing in the object itself, so they are const, and
 * they return a copy of the handle so that calls can be chained.
 */
#include "engine/Tween/Sequence.h"

#include <utility>

#include "engine/Tween/TweenPool.h"

namespace Engine {

Sequence Sequence::Append(Tween tween) const {
    TweenPool::Instance().Append(*this, tween);
    return *this;
}

Sequence Sequence::Join(Tween tween) const {
    TweenPool::Instance().Join(*this, tween);
    return *this;
}

Sequence Sequence::Insert(float position, Tween tween) const {
    TweenPool::Instance().Insert(*this, position, tween);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    TweenPool::Instance().AppendInterval(*this, seconds);
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    TweenPool::Instance().AppendCallback(*this, std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float position, std::function<void()> callback) const {
    TweenPool::Instance().InsertCallback(*this, position, std::move(callback));
    return *this;
}

}  // namespace Engine
