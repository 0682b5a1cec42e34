#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <type_traits>
#include <utility>

#include "engine/Core/Color.h"
#include "engine/Core/Object.h"
#include "engine/Tween/Sequence.h"
#include "engine/Tween/Tween.h"

namespace Engine {

// What the shortcut tweens need of their target: an engine object with the matching property.
template <class T>
concept LocalPositionTarget = std::derived_from<T, Object> && requires(T& t, glm::vec3 v) {
    { t.LocalPosition() } -> std::convertible_to<glm::vec3>;
    t.SetLocalPosition(v);
};
template <class T>
concept AnchoredPositionTarget = std::derived_from<T, Object> && requires(T& t, glm::vec2 v) {
    { t.AnchoredPosition() } -> std::convertible_to<glm::vec2>;
    t.SetAnchoredPosition(v);
};
template <class T>
concept LocalScaleTarget = std::derived_from<T, Object> && requires(T& t, glm::vec3 v) {
    { t.LocalScale() } -> std::convertible_to<glm::vec3>;
    t.SetLocalScale(v);
};
template <class T>
concept LocalRotationTarget = std::derived_from<T, Object> && requires(T& t, glm::quat q) {
    { t.LocalRotation() } -> std::convertible_to<glm::quat>;
    t.SetLocalRotation(q);
};
// Colours are RGBA, each channel 0 to 1, held as an Engine::Color or a glm::vec4.
template <class T>
using ColorOf = std::remove_cvref_t<decltype(std::declval<T&>().Color())>;
template <class T>
concept ColorTarget = std::derived_from<T, Object> && requires(T& t) {
    requires std::same_as<ColorOf<T>, Color> || std::same_as<ColorOf<T>, glm::vec4>;
    t.SetColor(t.Color());
};

// What a generic tween reads and writes its value through: any function object.
template <class G, class V>
concept GetterOf = std::copy_constructible<G> && requires(const G& get) {
    { get() } -> std::convertible_to<V>;
};
template <class S, class V>
concept SetterOf = std::copy_constructible<S> && std::invocable<const S&, V>;

// The tween library: creates tweens and runs their two clocks.
//
// A tween moves a value from where it is when the tween starts (after its delay) to an end value
// over a duration in seconds, through an ease. Shortcut tweens are tied to their target object:
// they stop, without completing, when it is deleted, and never touch it afterwards. Generic tweens
// (To, Shake) are tied to nothing unless given a target with Tween::SetTarget; their getter and
// setter must stay valid while they run.
//
// Each frame the engine loop calls Update once, after the scene's Update; the game's frame loop
// calls ManualUpdate itself, once loading has finished. Everything runs on the main thread.
class Tweens {
  public:
    // The getter and setter are kept as they are given, inside the tween's own: ones that capture
    // no more than two pointers are stored without allocating.
    template <GetterOf<float> G, SetterOf<float> S>
    static Tween To(G getter, S setter, float end, float duration) {
        return Untargeted([get = std::move(getter)] { return glm::vec4(get(), 0.0f, 0.0f, 0.0f); },
                          [set = std::move(setter)](const glm::vec4& v) { set(v.x); },
                          glm::vec4(end, 0.0f, 0.0f, 0.0f), duration);
    }
    template <GetterOf<glm::vec2> G, SetterOf<glm::vec2> S>
    static Tween To(G getter, S setter, glm::vec2 end, float duration) {
        return Untargeted([get = std::move(getter)] { return glm::vec4(get(), 0.0f, 0.0f); },
                          [set = std::move(setter)](const glm::vec4& v) { set(glm::vec2(v)); },
                          glm::vec4(end, 0.0f, 0.0f), duration);
    }
    template <GetterOf<glm::vec3> G, SetterOf<glm::vec3> S>
    static Tween To(G getter, S setter, glm::vec3 end, float duration) {
        return Untargeted([get = std::move(getter)] { return glm::vec4(get(), 0.0f); },
                          [set = std::move(setter)](const glm::vec4& v) { set(glm::vec3(v)); },
                          glm::vec4(end, 0.0f), duration);
    }
    template <GetterOf<glm::vec4> G, SetterOf<glm::vec4> S>
    static Tween To(G getter, S setter, glm::vec4 end, float duration) {
        return Untargeted([get = std::move(getter)] { return glm::vec4(get()); },
                          [set = std::move(setter)](const glm::vec4& v) { set(v); }, end, duration);
    }
    // Turns the shortest way (never more than half a turn).
    template <GetterOf<glm::quat> G, SetterOf<glm::quat> S>
    static Tween To(G getter, S setter, glm::quat end, float duration) {
        return UntargetedRotation([get = std::move(getter)] { return QuatToVec4(get()); },
                                  [set = std::move(setter)](const glm::vec4& v) { set(Vec4ToQuat(v)); },
                                  QuatToVec4(end), duration);
    }

    // Shakes a position around where it is when the shake starts, and brings it back there.
    // - strength: largest offset per axis; a zero z shakes in the x-y plane only.
    // - vibrato: vibrations per second.
    // - randomness: degrees (0 to 180) by which each swing may stray from straight back.
    // - snapping: positions rounded to whole units.
    // - fadeOut: the swings shrink to nothing over the shake.
    // Shakes ease linearly unless given another ease.
    static Tween Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                       float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90.0f,
                       bool snapping = false, bool fadeOut = true);

    static Sequence CreateSequence();

    template <LocalPositionTarget T>
    static Tween LocalMoveTo(T& target, glm::vec3 end, float duration) {
        T* t = &target;
        return Value(
            target, [t] { return glm::vec4(t->LocalPosition(), 0.0f); },
            [t](const glm::vec4& v) { t->SetLocalPosition(glm::vec3(v)); }, glm::vec4(end, 0.0f), duration);
    }

    template <AnchoredPositionTarget T>
    static Tween AnchoredMoveTo(T& target, glm::vec2 end, float duration) {
        T* t = &target;
        return Value(
            target, [t] { return glm::vec4(t->AnchoredPosition(), 0.0f, 0.0f); },
            [t](const glm::vec4& v) { t->SetAnchoredPosition(glm::vec2(v)); }, glm::vec4(end, 0.0f, 0.0f),
            duration);
    }

    template <LocalScaleTarget T>
    static Tween ScaleTo(T& target, glm::vec3 end, float duration) {
        T* t = &target;
        return Value(
            target, [t] { return glm::vec4(t->LocalScale(), 0.0f); },
            [t](const glm::vec4& v) { t->SetLocalScale(glm::vec3(v)); }, glm::vec4(end, 0.0f), duration);
    }

    template <LocalScaleTarget T>
    static Tween ScaleTo(T& target, float end, float duration) {
        return ScaleTo(target, glm::vec3(end), duration);
    }

    // Turns the shortest way (never more than half a turn).
    template <LocalRotationTarget T>
    static Tween LocalRotateTo(T& target, glm::quat end, float duration) {
        T* t = &target;
        return Rotation(
            target, [t] { return QuatToVec4(t->LocalRotation()); },
            [t](const glm::vec4& v) { t->SetLocalRotation(Vec4ToQuat(v)); }, QuatToVec4(end), duration);
    }

    // Euler angles in degrees, applied in glm's order (about x, then y, then z); the game only
    // turns UI about z, where the order does not matter.
    template <LocalRotationTarget T>
    static Tween LocalRotateTo(T& target, glm::vec3 endDegrees, float duration) {
        return LocalRotateTo(target, glm::quat(glm::radians(endDegrees)), duration);
    }

    template <ColorTarget T>
    static Tween ColorTo(T& target, Color end, float duration) {
        T* t = &target;
        return Value(
            target, [t] { return ToVec4(t->Color()); },
            [t](const glm::vec4& v) { t->SetColor(FromVec4<ColorOf<T>>(v)); }, end.ToVec4(), duration);
    }

    // Tweens only the alpha of the target's colour.
    template <ColorTarget T>
    static Tween FadeTo(T& target, float alpha, float duration) {
        T* t = &target;
        return Value(
            target, [t] { return glm::vec4(ToVec4(t->Color()).a, 0.0f, 0.0f, 0.0f); },
            [t](const glm::vec4& v) {
                glm::vec4 color = ToVec4(t->Color());
                color.a = v.x;
                t->SetColor(FromVec4<ColorOf<T>>(color));
            },
            glm::vec4(alpha, 0.0f, 0.0f, 0.0f), duration);
    }

    // See Shake for the parameters.
    template <LocalPositionTarget T>
    static Tween ShakeLocalPosition(T& target, float duration, glm::vec3 strength, int vibrato = 10,
                                    float randomness = 90.0f, bool snapping = false, bool fadeOut = true) {
        T* t = &target;
        return ShakeOf(
            target, [t] { return glm::vec4(t->LocalPosition(), 0.0f); },
            [t](const glm::vec4& v) { t->SetLocalPosition(glm::vec3(v)); }, duration, strength, vibrato,
            randomness, snapping, fadeOut);
    }

    // A single strength shakes in the x-y plane.
    template <LocalPositionTarget T>
    static Tween ShakeLocalPosition(T& target, float duration, float strength, int vibrato = 10,
                                    float randomness = 90.0f, bool snapping = false, bool fadeOut = true) {
        return ShakeLocalPosition(target, duration, glm::vec3(strength, strength, 0.0f), vibrato, randomness,
                                  snapping, fadeOut);
    }

    template <AnchoredPositionTarget T>
    static Tween ShakeAnchoredPosition(T& target, float duration, float strength, int vibrato = 10,
                                       float randomness = 90.0f, bool snapping = false, bool fadeOut = true) {
        T* t = &target;
        return ShakeOf(
            target, [t] { return glm::vec4(t->AnchoredPosition(), 0.0f, 0.0f); },
            [t](const glm::vec4& v) { t->SetAnchoredPosition(glm::vec2(v)); }, duration,
            glm::vec3(strength, strength, 0.0f), vibrato, randomness, snapping, fadeOut);
    }

    // Kills every tween tied to the target (with `complete`, each first jumps to its end and runs
    // its completion); tweens that those completions start on the target keep running. Returns how
    // many were killed.
    static int Kill(const Object& target, bool complete = false);
    // Kills every tween without completing any, for a clean slate (a test, a scene change).
    static void KillAll();

    // The game's manual clock: tweens on UpdateType::Manual advance by `scaledDelta`, or by
    // `unscaledDelta` if they ignore the time scale. Seconds.
    static void ManualUpdate(float scaledDelta, float unscaledDelta);
    // The library's own clock: tweens on UpdateType::Normal advance by `unscaledDelta` seconds.
    static void Update(float unscaledDelta);

    // Tweens alive now, those inside sequences included.
    static int ActiveCount();
    // Makes room for `tweens` alive at once, `sequences` of them sequences of up to `steps` steps, so
    // that play within those numbers creates, runs and kills tweens without allocating (callbacks
    // and getters that capture more than two pointers aside).
    static void Reserve(std::size_t tweens, std::size_t sequences, std::size_t steps);
    // Shakes draw their swings from one random source; seeding it repeats them exactly.
    static void SetRandomSeed(std::uint32_t seed);

  private:
    using Getter = std::function<glm::vec4()>;
    using Setter = std::function<void(const glm::vec4&)>;

    static Tween Untargeted(Getter getter, Setter setter, glm::vec4 end, float duration);
    static Tween UntargetedRotation(Getter getter, Setter setter, glm::vec4 end, float duration);
    static Tween Value(const Object& target, Getter getter, Setter setter, glm::vec4 end, float duration);
    static Tween Rotation(const Object& target, Getter getter, Setter setter, glm::vec4 end, float duration);
    static Tween ShakeOf(const Object& target, Getter getter, Setter setter, float duration,
                         glm::vec3 strength, int vibrato, float randomness, bool snapping, bool fadeOut);

    static glm::vec4 QuatToVec4(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
    static glm::vec4 ToVec4(const Color& c) { return c.ToVec4(); }
    static glm::vec4 ToVec4(const glm::vec4& c) { return c; }
    template <class C>
    static C FromVec4(const glm::vec4& v) {
        return C(v);
    }
    static glm::quat Vec4ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
};

}  // namespace Engine
