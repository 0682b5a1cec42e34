/*
 * Runs one toast on two manually updated tweens: _moveTween carries its height, _visibleTween its
 * lifetime. Play resets the text, layout, colours and both tweens; the visible tween then waits
 * out _duration, OnShowed replaces it with the fade, and OnCompleted kills both and raises
 * OnEventCompleted. Move can cut in during any of this, since it replaces only the movement.
 */
#include "game/UI/Messages/MessageUI.h"

#include <algorithm>

#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/TextLabel.h"

namespace Game::UI::Messages {

void MessageUI::Fields(Engine::FieldVisitor& visitor) {
    BaseUIBehaviour::Fields(visitor);
    visitor("_text", _text);
    visitor("_back", _back);
    visitor("_duration", _duration);
}

void MessageUI::Play(const std::string& text, Engine::RectTransform& rect) {
    if (Engine::TextLabel* label = _text.Get()) {
        label->SetText(text);
    }
    Engine::RectTransform* own = uiRect();
    if (own != nullptr) {
        // All four values are read before the first write because `rect` may be this toast's own
        // rectangle, as it is when MessageContainer calls.
        const glm::vec3 scale = rect.LocalScale();
        const glm::vec2 offsetMin = rect.OffsetMin();
        const glm::vec2 offsetMax = rect.OffsetMax();
        const glm::vec2 size = rect.SizeDelta();
        own->SetLocalScale(scale);
        own->SetOffsetMin(offsetMin);
        own->SetOffsetMax(offsetMax);
        own->SetSizeDelta(size);
        // Set after the offsets and size, so that the start height stands whatever position they
        // gave.
        own->SetAnchoredPosition({0.0f, kStartHeight});
    }
    if (Engine::Image* back = _back.Get()) {
        back->SetColor({0.0f, 0.0f, 0.0f, kBackAlpha});
    }
    if (Engine::TextLabel* label = _text.Get()) {
        label->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    }
    _moveTween.Kill();
    if (own != nullptr) {
        _moveTween = Engine::Tweens::AnchoredMoveTo(*own, {own->AnchoredPosition().x, 0.0f}, kRiseDuration)
                         .SetUpdate(Engine::UpdateType::Manual);
    }
    // An earlier use leaves this at 1, so it goes back to 0 before the tween to 1 starts. Nothing
    // drawn depends on it; the tween only measures the time until OnShowed.
    _progress = 0.0f;
    _visibleTween.Kill();
    _visibleTween = Engine::Tweens::To([this] { return _progress; },
                                       [this](float value) { _progress = value; }, 1.0f, _duration)
                        .SetTarget(*this)
                        .SetUpdate(Engine::UpdateType::Manual)
                        .OnComplete([this] { OnShowed(); });
    GetGameObject().SetActive(true);
}

void MessageUI::Move(float newPos) {
    Engine::RectTransform* own = uiRect();
    if (own == nullptr) {
        return;
    }
    // A toast that is still rising gives up the rest of its rise and heads for newPos from its
    // present height, so that two tweens do not pull on one position.
    _moveTween.Kill();
    _moveTween = Engine::Tweens::AnchoredMoveTo(*own, {own->AnchoredPosition().x, newPos}, kMoveDuration)
                     .SetUpdate(Engine::UpdateType::Manual);
}

void MessageUI::OnShowed() {
    // _progress is at 1 already: the tween is the fade's clock.
    _visibleTween = Engine::Tweens::To([this] { return _progress; },
                                       [this](float value) { _progress = value; }, 1.0f, kFadeDuration)
                        .SetTarget(*this)
                        .SetEase(Engine::Ease::OutCubic)
                        .SetUpdate(Engine::UpdateType::Manual)
                        .OnUpdate([this] { OnUpdate(); })
                        .OnComplete([this] { OnCompleted(); });
}

// The text's alpha follows the back's, one step lower: the first update takes the back from 0.8 to
// 0.7 and the text to 0.6. Without a back image the text goes straight to 0.
void MessageUI::OnUpdate() {
    float alpha = 0.0f;
    if (Engine::Image* back = _back.Get()) {
        Engine::Color color = back->Color();
        color.a = std::max(0.0f, color.a - kFadeStep);
        back->SetColor(color);
        alpha = color.a;
    }
    if (Engine::TextLabel* label = _text.Get()) {
        label->SetColor({1.0f, 1.0f, 1.0f, std::max(0.0f, alpha - kFadeStep)});
    }
}

void MessageUI::OnCompleted() {
    _visibleTween.Kill();
    _moveTween.Kill();
    // Raised last, with both tweens stopped, because the handler may put this toast back in the
    // pool.
    OnEventCompleted.Raise(*this);
}

}  // namespace Game::UI::Messages
