/*
 * Shows and hides a UI element through its animation components, and runs separate scale, rotation
 * and position tweens on its rectangle. PlayShow and PlayHide lead to PlayAnim, which moves the
 * view state to PlayingAnim and hands the first animation a completion; that completion sets the
 * final state through OnAnimPlayed, and SetViewState calls the matching hook. ForceAnim reaches
 * the same end state without waiting. The rectangle, start position and animation list come from
 * CacheInfo, which fills them when they are first needed.
 */
#include "korvel/UI/BaseUIBehaviour.h"

#include <cassert>
#include <glm/geometric.hpp>
#include <utility>

#include "engine/Scene/GameObject.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/RectTransform.h"
#include "korvel/UI/Animations/CustomGuiAnim.h"

namespace Korvel::UI {

using Animations::CustomGuiAnim;
using Animations::GuiAnimType;

// The lookup runs once, and later calls return the stored rectangle, which stays null if there was
// none. Animations added to the children afterwards are not noticed here.
Engine::RectTransform* BaseUIBehaviour::CacheInfo() {
    if (_cached) {
        return _cachedUiRect.Get();
    }
    auto* rect = dynamic_cast<Engine::RectTransform*>(&GetTransform());
    _cachedUiRect = rect;
    if (rect != nullptr) {
        _startPos = rect->AnchoredPosition();
    }
    // Only animations that are switched on now: an element that is itself off finds none.
    for (CustomGuiAnim* anim : GetGameObject().GetComponentsInChildren<CustomGuiAnim>(false)) {
        _customAnims.emplace_back(anim);
    }
    _cached = true;
    return rect;
}

Engine::RectTransform* BaseUIBehaviour::uiRect() {
    return CacheInfo();
}

// Callers still test the result for null: where NDEBUG removes the assert, the setters then do
// nothing and the getters return zero.
Engine::RectTransform* BaseUIBehaviour::Rect() {
    Engine::RectTransform* rect = CacheInfo();
    assert(rect != nullptr && "this UI element's object has no RectTransform");
    return rect;
}

int BaseUIBehaviour::SiblingIndex() {
    Engine::RectTransform* rect = Rect();
    return rect != nullptr ? rect->GetSiblingIndex() : 0;
}

glm::vec2 BaseUIBehaviour::StartPos() {
    CacheInfo();
    return _startPos;
}

glm::vec2 BaseUIBehaviour::LocalPosition() {
    Engine::RectTransform* rect = Rect();
    return rect != nullptr ? glm::vec2(rect->LocalPosition()) : glm::vec2(0.0f);
}

BaseUIBehaviour& BaseUIBehaviour::SetSize(float x, float y, float scale) {
    if (Engine::RectTransform* rect = Rect()) {
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, x * scale);
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, y * scale);
    }
    return *this;
}

BaseUIBehaviour& BaseUIBehaviour::SetSize(glm::vec2 size, float scale) {
    return SetSize(size.x, size.y, scale);
}

glm::vec2 BaseUIBehaviour::GetSize() {
    Engine::RectTransform* rect = Rect();
    return rect != nullptr ? rect->SizeDelta() : glm::vec2(0.0f);
}

// Calls build on each other, because the base is the present size: with anchors that do not
// stretch, 100 × 50 becomes 200 × 100 at scale 2, and a second call with 2 makes it 400 × 200.
BaseUIBehaviour& BaseUIBehaviour::SetScale(float scale) {
    return SetSize(GetSize(), scale);
}

BaseUIBehaviour& BaseUIBehaviour::SetPosition(float x, float y, float scale) {
    if (Engine::RectTransform* rect = Rect()) {
        rect->SetLocalPosition({x * scale, y * scale, 0.0f});
    }
    return *this;
}

void BaseUIBehaviour::SetAsFirstSibling() {
    if (Engine::RectTransform* rect = Rect()) {
        rect->SetAsFirstSibling();
    }
}

void BaseUIBehaviour::SetAsLastSibling() {
    if (Engine::RectTransform* rect = Rect()) {
        rect->SetAsLastSibling();
    }
}

void BaseUIBehaviour::SetSiblingIndex(int index) {
    if (Engine::RectTransform* rect = Rect()) {
        rect->SetSiblingIndex(index);
    }
}

void BaseUIBehaviour::PlayShow(std::function<void()> callback, float delay) {
    PlayAnim(GuiAnimType::Open, std::move(callback), delay);
}

void BaseUIBehaviour::PlayHide(std::function<void()> callback, float delay) {
    PlayAnim(GuiAnimType::Close, std::move(callback), delay);
}

void BaseUIBehaviour::PlayAnim(GuiAnimType animType, std::function<void()> callback, float delay) {
    const bool open = animType == GuiAnimType::Open;
    // A request for the state already reached only runs the callback; no animation restarts and no
    // hook runs. PlayingAnim gets past this test in both directions, so a hide may cut into a
    // running show.
    if ((open && _viewState == State::Opened) || (!open && _viewState == State::Closed)) {
        if (callback) {
            callback();
        }
        return;
    }
    if (_customAnims.empty() && !_cached) {
        CacheInfo();
    }
    // Animations destroyed since the lookup are dropped first, so that front() below is a live one
    // and can carry the completion.
    std::erase_if(_customAnims, [](const Engine::Ref<CustomGuiAnim>& anim) { return !anim; });
    if (_customAnims.empty()) {
        // With nothing to wait for, the switch, the callback and the state change all happen
        // within this call, and OnAnimStarted does not run.
        GetGameObject().SetActive(open);
        if (callback) {
            callback();
        }
        OnAnimPlayed(animType);
        return;
    }
    // A show needs the object active before its animations begin; a hide leaves it active until
    // the completion, or the animation would not be seen.
    if (open) {
        GetGameObject().SetActive(true);
    }
    SetViewState(State::PlayingAnim);
    // The element is shown or hidden when the first animation of the list ends, whatever the
    // others still do. The element may be gone by then.
    Engine::Ref<BaseUIBehaviour> self(this);
    // The callback runs before the state leaves PlayingAnim, and it may destroy the element, hence
    // the second test of self.
    std::function<void()> completion = [self, open, animType, callback = std::move(callback)] {
        if (!self) {
            return;
        }
        if (!open) {
            self->GetGameObject().SetActive(false);
        }
        if (callback) {
            callback();
        }
        if (self) {
            self->OnAnimPlayed(animType);
        }
    };
    // The first animation carries the completion. Walked by index: a completion that runs at once
    // may switch the element off, not change the list.
    _customAnims.front()->PlayAnim(animType, std::move(completion)).SetDelay(delay);
    for (std::size_t i = 1; i < _customAnims.size(); ++i) {
        if (CustomGuiAnim* anim = _customAnims[i].Get()) {
            anim->PlayAnim(animType, {}).SetDelay(delay);
        }
    }
}

void BaseUIBehaviour::ForceAnim(GuiAnimType animType, std::function<void()> callback) {
    const bool open = animType == GuiAnimType::Open;
    // An animation still running (a spin-in has nothing to force) must not report later and undo
    // the state forced here.
    KillAnimTweens();
    if (callback) {
        callback();
    }
    GetGameObject().SetActive(open);
    OnAnimPlayed(animType);
    // The lookup waits until the object has been switched, so a first forced show can find the
    // animations of an element that was off.
    if (!_cached) {
        CacheInfo();
    }
    for (const Engine::Ref<CustomGuiAnim>& anim : _customAnims) {
        if (anim) {
            anim->Force(animType);
        }
    }
}

void BaseUIBehaviour::OnAnimPlayed(GuiAnimType animType) {
    SetViewState(animType == GuiAnimType::Close ? State::Closed : State::Opened);
}

void BaseUIBehaviour::KillAnimTweens() {
    for (const Engine::Ref<CustomGuiAnim>& anim : _customAnims) {
        if (anim) {
            anim->KillTween();
        }
    }
}

// The new state is stored before the hook runs, so a hook that asks IsPlayingAnim gets the new
// answer; BaseWindow::OnOpened needs this to let the pointer in again.
void BaseUIBehaviour::SetViewState(State state) {
    const State old = _viewState;
    _viewState = state;
    if (old == state) {
        return;
    }
    switch (state) {
        case State::Opened:
            OnOpened();
            break;
        case State::Closed:
            OnClosed();
            break;
        case State::PlayingAnim:
            OnAnimStarted();
            break;
        case State::None:
            break;
    }
}

Engine::Tween BaseUIBehaviour::CustomizeTween(Engine::Tween tween, std::optional<Engine::Ease> ease,
                                              std::optional<float> delay, std::function<void()> onComplete) {
    tween.SetUpdate(Engine::UpdateType::Manual);
    if (delay) {
        tween.SetDelay(*delay);
    }
    if (ease) {
        tween.SetEase(*ease);
    }
    Engine::Ref<BaseUIBehaviour> self(this);
    // onComplete may start a new tween of the same kind, whose handle then sits in the field.
    // Comparing with the finished tween clears a field only if it still holds that one, so the new
    // tween can still be killed later. The element is looked up after onComplete, which may have
    // destroyed it.
    tween.OnComplete([self, tween, onComplete = std::move(onComplete)] {
        if (onComplete) {
            onComplete();
        }
        if (BaseUIBehaviour* element = self.Get()) {
            for (Engine::Tween* handle :
                 {&element->_posTween, &element->_scaleTween, &element->_rotationTween}) {
                if (*handle == tween) {
                    *handle = {};
                }
            }
        }
    });
    return tween;
}

Engine::Tween BaseUIBehaviour::AnimateScale(float value, float duration, std::optional<Engine::Ease> ease,
                                            std::optional<float> delay, std::function<void()> onComplete) {
    Engine::RectTransform* rect = Rect();
    if (rect == nullptr) {
        return {};
    }
    _scaleTween.Kill(false);
    _scaleTween = Engine::Tweens::ScaleTo(*rect, glm::vec3(value), duration);
    return CustomizeTween(_scaleTween, ease, delay, std::move(onComplete));
}

Engine::Tween BaseUIBehaviour::AnimateRotation(float value, float duration, std::optional<Engine::Ease> ease,
                                               std::optional<float> delay, std::function<void()> onComplete) {
    Engine::RectTransform* rect = Rect();
    if (rect == nullptr) {
        return {};
    }
    _rotationTween.Kill(false);
    _rotationTween = Engine::Tweens::LocalRotateTo(*rect, glm::vec3(0.0f, 0.0f, value), duration);
    return CustomizeTween(_rotationTween, ease, delay, std::move(onComplete));
}

Engine::Tween BaseUIBehaviour::AnimatePosition(glm::vec2 targetPos, float duration, Engine::Ease ease,
                                               std::function<void()> onComplete) {
    Engine::RectTransform* rect = Rect();
    if (rect == nullptr) {
        return {};
    }
    // Both values are anchored positions, the space AnchoredMoveTo works in, and a gap below
    // 0.000001 counts as arrived; onComplete then runs before this call returns.
    if (glm::distance(targetPos, rect->AnchoredPosition()) < 1e-6f) {
        if (onComplete) {
            onComplete();
        }
        return {};
    }
    _posTween.Kill(false);
    _posTween = Engine::Tweens::AnchoredMoveTo(*rect, targetPos, duration);
    return CustomizeTween(_posTween, ease, std::nullopt, std::move(onComplete));
}

}  // namespace Korvel::UI
