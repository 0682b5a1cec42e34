#include "game/UI/ResourceBubbles/ResourceBubbleUI.h"

#include <fmt/format.h>

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/Core/EnumInfo.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Image.h"
#include "game/GameResourcesTools.h"
#include "korvel/Tools/Random.h"

namespace Game::UI::ResourceBubbles {

void ResourceBubbleUI::Fields(Engine::FieldVisitor& visitor) {
    BaseUIBehaviour::Fields(visitor);
    visitor("_image", _image);
}

ResourceBubbleUI& ResourceBubbleUI::SetPositions(glm::vec2 startPos, glm::vec2 targetPos) {
    _startMovePos = startPos;
    _middlePos = startPos;
    _targetPos = targetPos;
    _delta = glm::vec2(0.0f);
    Engine::Transform& transform = GetTransform();
    transform.SetPosition({startPos.x, startPos.y, 0.0f});
    transform.SetLocalScale(glm::vec3(1.0f));
    GetGameObject().SetActive(false);
    return *this;
}

ResourceBubbleUI& ResourceBubbleUI::SetRange(std::int32_t range) {
    // Uniform over the disc: the square root keeps the points from crowding the centre.
    const float angle = Korvel::Tools::Random::Range(0.0f, glm::two_pi<float>());
    const float radius = std::sqrt(Korvel::Tools::Random::value());
    const glm::vec2 inUnitCircle(radius * std::cos(angle), radius * std::sin(angle));
    _middlePos = _startMovePos + inUnitCircle * static_cast<float>(range);
    _delta = _middlePos - _startMovePos;
    // A burst that is waiting to start heads for the new point.
    if (_phase == Phase::First && _tween.IsActive()) {
        StartTween(_firstPhaseDuration, 0.0f);
    }
    return *this;
}

ResourceBubbleUI& ResourceBubbleUI::SetDelay(float delay) {
    _tween.SetDelay(delay);
    return *this;
}

ResourceBubbleUI& ResourceBubbleUI::SetTimings(float firstPhaseDuration, float secondPhaseDuration,
                                               float secondPhaseDelay) {
    _firstPhaseDuration = firstPhaseDuration;
    _secondPhaseDuration = secondPhaseDuration;
    _secondPhaseDelay = secondPhaseDelay;
    return *this;
}

ResourceBubbleUI& ResourceBubbleUI::Redraw(BubbleTypes type, double /*value*/) {
    Engine::Image* image = _image.Get();
    if (image != nullptr && type == BubbleTypes::Soft) {
        image->SetSprite(
            GameResourcesTools::GetSprite(fmt::format(ICON_SPRITE_PATTERN, Engine::EnumToString(type))));
    }
    return *this;
}

ResourceBubbleUI& ResourceBubbleUI::Play() {
    _phase = Phase::First;
    StartTween(_firstPhaseDuration, 0.0f);
    return *this;
}

void ResourceBubbleUI::StartTween(float duration, float delay) {
    _tween.Kill();
    // A move of the bubble's own transform from where it is when the movement starts (after its
    // delay) to the movement's end, _startMovePos + _delta: the eased progress of the move is the
    // share of _delta covered. A shortcut tween on the transform, so that a burst allocates nothing.
    Engine::Transform& transform = GetTransform();
    const glm::vec2 end = _startMovePos + _delta;
    const Engine::Transform* parent = transform.Parent();
    const glm::vec3 endLocal = parent != nullptr ? parent->InverseTransformPoint({end.x, end.y, 0.0f})
                                                 : glm::vec3(end.x, end.y, 0.0f);
    _tween = Engine::Tweens::LocalMoveTo(transform, endLocal, duration)
                 .SetDelay(delay)
                 .SetEase(_phase == Phase::First ? Engine::Ease::OutCubic : Engine::Ease::InCubic)
                 .SetUpdate(Engine::UpdateType::Manual)
                 .OnStart([this] { GetGameObject().SetActive(true); })
                 .OnComplete([this] { OnTweenPlayed(); });
}

void ResourceBubbleUI::OnTweenPlayed() {
    if (_phase == Phase::Second) {
        OnCompleted();
        return;
    }
    _phase = Phase::Second;
    _startMovePos = _middlePos;
    _delta = _targetPos - _middlePos;
    StartTween(_secondPhaseDuration, _secondPhaseDelay);
}

void ResourceBubbleUI::OnCompleted() {
    _tween.Kill();
    OnEventCompleted.Raise(*this);
}

}  // namespace Game::UI::ResourceBubbles
