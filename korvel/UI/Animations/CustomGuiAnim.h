#pragma once

#include <functional>
#include <memory>

#include "engine/Core/Ref.h"
#include "engine/Tween/AnimationCurve.h"
#include "engine/Tween/Tween.h"
#include "korvel/BaseBehaviour.h"
#include "korvel/UI/Animations/GuiAnimType.h"

namespace Engine {
class RectTransform;
}

namespace Korvel::UI::Animations {

// How a UI element comes into view and leaves it: placed on the element (or one of its children), it
// tweens one UI rectangle when the element is shown or hidden. The base class animates nothing and
// reports completion at once; the subclasses pop, slide or spin the rectangle.
//
// Its tweens run on the tween library's own clock, which ignores the time scale, so menus still
// animate while the game is paused. A component holds at most one tween of its own: every PlayAnim
// kills the previous one without completing it, so a killed animation never reports completion.
class CustomGuiAnim : public BaseBehaviour {
  public:
    CustomGuiAnim();

    // "_target", "DurationShow", "DurationHide", "CurveShow", "CurveHide".
    void Fields(Engine::FieldVisitor& visitor) override;

    // Seconds of the open and of the close animation.
    float DurationShow = 0.3f;
    float DurationHide = 0.1f;
    // Eases of the open and close animations: value over normalised time, (0, 0) to (1, 1). Copies
    // made with ScaleGuiAnim::CopyFrom share these curves with their source.
    std::shared_ptr<Engine::AnimationCurve> CurveShow;
    std::shared_ptr<Engine::AnimationCurve> CurveHide;

    // Kills the running tween (without completing it), then plays the open or the close animation;
    // `callback` runs when that animation ends. Any other type starts nothing and never calls back.
    virtual CustomGuiAnim& PlayAnim(GuiAnimType type, std::function<void()> callback = {});
    // Start delay of the tween just started, in seconds.
    virtual CustomGuiAnim& SetDelay(float delay);
    // Puts the rectangle at once where the animation of `type` would leave it.
    virtual void Force(GuiAnimType type);

    // The rectangle to animate from now on, instead of the component's own.
    void SetTarget(Engine::RectTransform* target);
    // Kills the running tween without completing it.
    void KillTween();

  protected:
    virtual void PlayOpenAnim(std::function<void()> callback = {});
    virtual void PlayCloseAnim(std::function<void()> callback = {});

    void OnDestroy() override;

    // The rectangle animated: the target if one is set, else the component's own (nullptr when the
    // object has none). Looked up once.
    Engine::RectTransform* UiRect();
    // The tween last started; it stays here after it completes (killing it then does nothing).
    Engine::Tween Tween() const { return _tween; }
    // A tween of this component's animations on the library's own clock, eased by `curve`, calling
    // `callback` when it ends; stored as the component's tween.
    Engine::Tween Customize(Engine::Tween tween, const std::shared_ptr<Engine::AnimationCurve>& curve,
                            std::function<void()> callback);
    // For a component without a rectangle: says so once per play and completes at once.
    void CompleteWithoutRect(const std::function<void()>& callback);

  private:
    Engine::RectTransform* CacheUiRect();

    Engine::Ref<Engine::RectTransform> _target;
    bool _isCached = false;
    Engine::Ref<Engine::RectTransform> _cachedUiRect;
    Engine::Tween _tween;
};

}  // namespace Korvel::UI::Animations
