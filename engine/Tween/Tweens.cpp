/*
 * Forwards the static tween calls to the single TweenPool instance, so the class holds no state of
 * its own. Values reach the pool as glm::vec4 getters and setters, packed either by the header's
 * templates or, for the untargeted shake, here. The pool is also told whether a value is plain or
 * a rotation, and which object, if any, the tween is tied to.
 */
#include "engine/Tween/Tweens.h"

#include <utility>

#include "engine/Tween/TweenPool.h"

namespace Engine {

using Kind = TweenPool::Kind;

Tween Tweens::Untargeted(Getter getter, Setter setter, glm::vec4 end, float duration) {
    return TweenPool::Instance().Create(Kind::Value, nullptr, std::move(getter), std::move(setter), end,
                                        duration);
}

// The four numbers are one quaternion in x, y, z, w order, so the kind must be Rotation: a quarter
// turn about z arrives as about (0, 0, 0.707, 0.707).
Tween Tweens::UntargetedRotation(Getter getter, Setter setter, glm::vec4 end, float duration) {
    return TweenPool::Instance().Create(Kind::Rotation, nullptr, std::move(getter), std::move(setter), end,
                                        duration);
}

Tween Tweens::Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, float duration,
                    glm::vec3 strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
    // The position travels with w at 0, which the setter drops again: (3, 4, 5) is read as (3, 4,
    // 5, 0).
    return TweenPool::Instance().CreateShake(
        nullptr, [get = std::move(getter)] { return glm::vec4(get(), 0.0f); },
        [set = std::move(setter)](const glm::vec4& v) { set(glm::vec3(v)); }, duration,
        TweenPool::ShakeSettings{strength, vibrato, randomness, snapping, fadeOut});
}

Sequence Tweens::CreateSequence() {
    return TweenPool::Instance().CreateSequence();
}

int Tweens::Kill(const Object& target, bool complete) {
    return TweenPool::Instance().KillTarget(target, complete);
}

void Tweens::KillAll() {
    TweenPool::Instance().KillAll();
}

void Tweens::ManualUpdate(float scaledDelta, float unscaledDelta) {
    TweenPool::Instance().ManualUpdate(scaledDelta, unscaledDelta);
}

void Tweens::Update(float unscaledDelta) {
    TweenPool::Instance().Update(unscaledDelta);
}

int Tweens::ActiveCount() {
    return TweenPool::Instance().ActiveCount();
}

void Tweens::Reserve(std::size_t tweens, std::size_t sequences, std::size_t steps) {
    TweenPool::Instance().Reserve(tweens, sequences, steps);
}

void Tweens::SetRandomSeed(std::uint32_t seed) {
    TweenPool::Instance().SetRandomSeed(seed);
}

// The accessors built in the header capture a raw pointer to this same target, so passing its
// address on is what ties their use to its lifetime.
Tween Tweens::Value(const Object& target, Getter getter, Setter setter, glm::vec4 end, float duration) {
    return TweenPool::Instance().Create(Kind::Value, &target, std::move(getter), std::move(setter), end,
                                        duration);
}

Tween Tweens::Rotation(const Object& target, Getter getter, Setter setter, glm::vec4 end, float duration) {
    return TweenPool::Instance().Create(Kind::Rotation, &target, std::move(getter), std::move(setter), end,
                                        duration);
}

Tween Tweens::ShakeOf(const Object& target, Getter getter, Setter setter, float duration, glm::vec3 strength,
                      int vibrato, float randomness, bool snapping, bool fadeOut) {
    // The accessors already work in glm::vec4, so they need no wrapping as in Shake. The settings
    // are positional, and swapping the two neighbouring bools would still compile.
    return TweenPool::Instance().CreateShake(
        &target, std::move(getter), std::move(setter), duration,
        TweenPool::ShakeSettings{strength, vibrato, randomness, snapping, fadeOut});
}

}  // namespace Engine
