#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Tween/Ease.h"
#include "engine/Tween/Tween.h"
#include "korvel/BaseBehaviour.h"
#include "korvel/UI/Animations/GuiAnimType.h"

namespace Engine {
class RectTransform;
}

namespace Korvel::UI {

namespace Animations {
class CustomGuiAnim;
}

// The base of every element of the game's UI: windows, buttons, widgets, toasts.
//
// It caches the element's UI rectangle (looked up once, on first use) with small geometry helpers,
// shows and hides the element through its custom animation components (or switches it on and off at
// once when it has none), and starts ad-hoc scale, move and spin tweens on it.
//
// Its visual state follows the animations: PlayShow moves it to PlayingAnim, and it becomes Opened
// when the first animation of its list reports completion (Closed likewise, and a hidden element is
// switched off at that moment). Every state accepts every request: a new request kills the running
// animations, whose completion then never comes. The hooks OnAnimStarted, OnOpened and OnClosed run
// when the state changes, never when it is set to what it already was.
class BaseUIBehaviour : public BaseBehaviour {
  public:
    enum class State : int32_t { None = 0, Opened = 1, Closed = 2, PlayingAnim = 3 };

    // Default durations offered to callers of the Animate operations, in seconds.
    static inline float PositionAnimTime = 0.2f;
    static inline float ScaleAnimTime = 0.1f;
    static inline float RotationAnimTime = 0.1f;

    // The element's UI rectangle; nullptr when its object has none. The geometry helpers and the
    // Animate operations need one: calling them on an element without one is a programming error.
    Engine::RectTransform* uiRect();
    int SiblingIndex();
    // The anchored position the rectangle had when it was first looked up; zero without one.
    glm::vec2 StartPos();
    glm::vec2 LocalPosition();
    // Makes the rectangle x × scale wide and y × scale high, keeping its anchors.
    BaseUIBehaviour& SetSize(float x, float y, float scale = 1.0f);
    BaseUIBehaviour& SetSize(glm::vec2 size, float scale = 1.0f);
    // The rectangle's size delta (its size, when its anchors do not stretch).
    glm::vec2 GetSize();
    // SetSize(GetSize(), scale): the size multiplied by `scale`.
    BaseUIBehaviour& SetScale(float scale = 1.0f);
    // Local position (x × scale, y × scale, 0).
    BaseUIBehaviour& SetPosition(float x, float y, float scale = 1.0f);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    void SetSiblingIndex(int index);

    bool IsPlayingAnim() const { return _viewState == State::PlayingAnim; }

    // Show or hide, through the element's animations; `callback` runs when the element is shown or
    // hidden (at once if it already is). `delay` (seconds) holds the animations back; it does not
    // apply to an element without animations.
    virtual void PlayShow(std::function<void()> callback = {}, float delay = 0.0f);
    virtual void PlayHide(std::function<void()> callback = {}, float delay = 0.0f);

    // Kills the running tween of every custom animation, without completing it.
    void KillAnimTweens();

    // Ad-hoc tweens on the game's manual clock (they freeze with the game). Each replaces the
    // previous one of its kind, whose onComplete is then never called; each returns its tween.
    // An ease or delay left out keeps the tween library's default.
    Engine::Tween AnimateScale(float value, float duration,
                               std::optional<Engine::Ease> ease = Engine::Ease::InCubic,
                               std::optional<float> delay = std::nullopt,
                               std::function<void()> onComplete = {});
    // A move to where the rectangle already is completes at once and returns no tween.
    Engine::Tween AnimatePosition(glm::vec2 targetPos, float duration,
                                  Engine::Ease ease = Engine::Ease::InCubic,
                                  std::function<void()> onComplete = {});
    // Turns about the screen axis to `value` degrees, the shortest way.
    Engine::Tween AnimateRotation(float value, float duration,
                                  std::optional<Engine::Ease> ease = Engine::Ease::OutCubic,
                                  std::optional<float> delay = std::nullopt,
                                  std::function<void()> onComplete = {});

  protected:
    // Runs the show or hide: see the class comment.
    virtual void PlayAnim(Animations::GuiAnimType animType, std::function<void()> callback = {},
                          float delay = 0.0f);
    virtual void OnAnimStarted() {}
    virtual void OnOpened() {}
    virtual void OnClosed() {}
    // Puts the element into the end state of `animType` at once. Order: `callback`, the object
    // switched on or off, the state (and its hook), then every animation forced to its end.
    virtual void ForceAnim(Animations::GuiAnimType animType, std::function<void()> callback = {});

    // The state after an animation of `animType` has ended.
    void OnAnimPlayed(Animations::GuiAnimType animType);

    // Looks up the rectangle and the custom animations of the element and of its children that are
    // active now, once; the list is appended to.
    Engine::RectTransform* CacheInfo();

    std::vector<Engine::Ref<Animations::CustomGuiAnim>>& CustomAnims() { return _customAnims; }

  private:
    void SetViewState(State state);
    Engine::RectTransform* Rect();
    Engine::Tween CustomizeTween(Engine::Tween tween, std::optional<Engine::Ease> ease,
                                 std::optional<float> delay, std::function<void()> onComplete);

    Engine::Ref<Engine::RectTransform> _cachedUiRect;
    bool _cached = false;
    glm::vec2 _startPos{0.0f};
    Engine::Tween _posTween;
    Engine::Tween _scaleTween;
    Engine::Tween _rotationTween;
    State _viewState = State::None;
    std::vector<Engine::Ref<Animations::CustomGuiAnim>> _customAnims;
};

}  // namespace Korvel::UI
