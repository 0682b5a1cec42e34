/*
 * Runs the open or close animation of a UI element and keeps hold of the tween doing it. PlayAnim
 * stops the previous tween, then hands the callback to the virtual PlayOpenAnim or PlayCloseAnim,
 * which here just call it. An override can take its rectangle from UiRect and pass its tween
 * through Customize, which stores it where SetDelay and KillTween find it.
 */
#include "korvel/UI/Animations/CustomGuiAnim.h"

#include <utility>

#include "engine/Core/Log.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/UI/RectTransform.h"
#include "korvel/Tools/TypeNameOf.h"

namespace Korvel::UI::Animations {

CustomGuiAnim::CustomGuiAnim()
    : CurveShow(std::make_shared<Engine::AnimationCurve>(Engine::AnimationCurve::EaseInOut(0, 0, 1, 1))),
      CurveHide(std::make_shared<Engine::AnimationCurve>(Engine::AnimationCurve::EaseInOut(0, 0, 1, 1))) {}

void CustomGuiAnim::Fields(Engine::FieldVisitor& visitor) {
    BaseBehaviour::Fields(visitor);
    visitor("_target", _target);
    visitor("DurationShow", DurationShow);
    visitor("DurationHide", DurationHide);
    visitor("CurveShow", CurveShow);
    visitor("CurveHide", CurveHide);
}

CustomGuiAnim& CustomGuiAnim::PlayAnim(GuiAnimType type, std::function<void()> callback) {
    // Must come first: Customize overwrites _tween, after which the earlier tween could no longer
    // be stopped from here.
    KillTween();
    switch (type) {
        case GuiAnimType::Close:
            PlayCloseAnim(std::move(callback));
            break;
        case GuiAnimType::Open:
            PlayOpenAnim(std::move(callback));
            break;
    }
    return *this;
}

// Acts on whatever _tween holds, so call it after PlayAnim.
CustomGuiAnim& CustomGuiAnim::SetDelay(float delay) {
    _tween.SetDelay(delay);
    return *this;
}

void CustomGuiAnim::Force(GuiAnimType /*type*/) {}

void CustomGuiAnim::PlayOpenAnim(std::function<void()> callback) {
    if (callback) {
        callback();
    }
}

void CustomGuiAnim::PlayCloseAnim(std::function<void()> callback) {
    if (callback) {
        callback();
    }
}

// A target set before the first lookup reaches UiRect through CacheUiRect; one set later is
// returned straight from the cache.
void CustomGuiAnim::SetTarget(Engine::RectTransform* target) {
    _target = target;
    _cachedUiRect = target;
}

void CustomGuiAnim::KillTween() {
    _tween.Kill(false);
}

void CustomGuiAnim::OnDestroy() {
    KillTween();
}

Engine::RectTransform* CustomGuiAnim::UiRect() {
    return _isCached ? _cachedUiRect.Get() : CacheUiRect();
}

Engine::RectTransform* CustomGuiAnim::CacheUiRect() {
    _cachedUiRect = _target ? _target.Get() : dynamic_cast<Engine::RectTransform*>(&GetTransform());
    // A failed lookup is not remembered, so the next UiRect call tries again.
    _isCached = static_cast<bool>(_cachedUiRect);
    return _cachedUiRect.Get();
}

Engine::Tween CustomGuiAnim::Customize(Engine::Tween tween,
                                       const std::shared_ptr<Engine::AnimationCurve>& curve,
                                       std::function<void()> callback) {
    tween.SetUpdate(Engine::UpdateType::Normal);
    // Without a curve the tween keeps the ease it came with.
    if (curve != nullptr) {
        tween.SetEase(curve);
    }
    if (callback) {
        tween.OnComplete(std::move(callback));
    }
    _tween = tween;
    return tween;
}

void CustomGuiAnim::CompleteWithoutRect(const std::function<void()>& callback) {
    Engine::Log::Write(Engine::LogLevel::Error,
                       Tools::SimpleTypeName(typeid(*this)) + " on '" + GetGameObject().Name() +
                           "' has no UI rectangle to animate; it completes at once",
                       &GetGameObject());
    if (callback) {
        callback();
    }
}

}  // namespace Korvel::UI::Animations
