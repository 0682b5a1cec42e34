#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string_view>

#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "engine/Tween/Tween.h"
#include "game/UI/ResourceBubbles/BubbleTypes.h"
#include "korvel/UI/BaseUIBehaviour.h"

namespace Engine {
class Image;
}

namespace Game::UI::ResourceBubbles {

// One bubble of a burst, in two movements on the game's clock: out from the start to its own random
// point around it (First, cubic ease-out), then, after a pause, to the target (Second, cubic
// ease-in). Positions are in screen pixels (the world space of the screen canvas). The bubble is
// hidden until its first movement starts, after its delay, and reports OnEventCompleted on arrival.
class ResourceBubbleUI final : public Korvel::UI::BaseUIBehaviour {
  public:
    enum class Phase : std::int32_t { First = 0, Second = 1 };

    // A bubble's picture is the sprite named after its type: "IconSoft" for Soft.
    static constexpr std::string_view ICON_SPRITE_PATTERN = "Icon{0}";

    std::string_view TypeName() const override { return "ResourceBubbleUI"; }
    // "_image".
    void Fields(Engine::FieldVisitor& visitor) override;

    Engine::Event<ResourceBubbleUI&> OnEventCompleted;

    // Places the bubble, hidden, at the start.
    ResourceBubbleUI& SetPositions(glm::vec2 startPos, glm::vec2 targetPos);
    // Picks the bubble's point, uniformly within `range` of the start (before the burst has started).
    ResourceBubbleUI& SetRange(std::int32_t range);
    // Holds the current movement back by `delay` seconds (before it has started).
    ResourceBubbleUI& SetDelay(float delay);
    ResourceBubbleUI& SetTimings(float firstPhaseDuration, float secondPhaseDuration, float secondPhaseDelay);
    // The bubble's picture for its type; `value` is the amount it stands for (not shown).
    ResourceBubbleUI& Redraw(BubbleTypes type, double value);
    // Starts the first movement.
    ResourceBubbleUI& Play();

    Phase CurrentPhase() const { return _phase; }
    glm::vec2 MiddlePos() const { return _middlePos; }
    glm::vec2 TargetPos() const { return _targetPos; }
    Engine::Image* Image() const { return _image.Get(); }

  private:
    friend class ResourceBubblesContainer;

    void StartTween(float duration, float delay);
    void OnTweenPlayed();
    void OnCompleted();

    Engine::Ref<Engine::Image> _image;
    glm::vec2 _startMovePos{0.0f};
    glm::vec2 _middlePos{0.0f};
    glm::vec2 _targetPos{0.0f};
    glm::vec2 _delta{0.0f};
    Phase _phase = Phase::First;
    float _firstPhaseDuration = 0.2f;   // seconds
    float _secondPhaseDelay = 0.2f;     // seconds
    float _secondPhaseDuration = 0.2f;  // seconds
    Engine::Tween _tween;
};

}  // namespace Game::UI::ResourceBubbles
