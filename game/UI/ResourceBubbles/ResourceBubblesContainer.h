#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "engine/Core/Ref.h"
#include "game/UI/ResourceBubbles/ResourceBubbleSetup.h"
#include "korvel/UI/BaseWindow.h"

namespace Game::UI::ResourceBubbles {

class ResourceBubbleUI;

// The overlay that shows rewards as bursts of bubbles flying to the reward's counter. A burst of
// `count` shows count / Conversion bubbles (at least one, at most Max) of the type's setup; each
// further bubble starts _animDelay later. A type without a setup, and a count of zero or below,
// show nothing.
class ResourceBubblesContainer final : public Korvel::UI::BaseWindow {
  public:
    // Bubbles made ready when the container is set up.
    static constexpr int kPooledBubbles = 30;

    std::string_view TypeName() const override { return "ResourceBubblesContainer"; }
    // BaseWindow's fields, then "_firstPhaseDuration", "_secondPhaseDelay", "_secondPhaseDuration",
    // "_animDelay", "_range", "_setups".
    void Fields(Engine::FieldVisitor& visitor) override;

    // Makes the bubbles ready, then stays up as an overlay.
    void Init() override;

    // A reward from the button under the pointer (the screen centre when there is none).
    void Show(BubbleTypes type, std::int32_t count);
    // A reward from a point of the screen, in pixels.
    void Show(BubbleTypes type, double count, glm::vec2 pos);

    // The type's setup, to point its bubbles at a rectangle of another screen (the HUD's progress
    // bar); nullptr when the container has none for the type.
    ResourceBubbleSetup* Setup(BubbleTypes type);

    // The bubbles in flight, in the order they were sent.
    const std::vector<Engine::Ref<ResourceBubbleUI>>& Bubbles() const { return _bubbles; }
    float AnimDelay() const { return _animDelay; }
    std::int32_t Range() const { return _range; }

  private:
    void WarmUp();
    void Show(glm::vec2 startPos, BubbleTypes type, double count);
    ResourceBubbleUI* ShowBubble(glm::vec2 startPos, glm::vec2 targetPos);
    // Hears the bubble's arrival from now on, unless it does already.
    void Listen(ResourceBubbleUI& bubble);
    void OnCompleted(ResourceBubbleUI& bubble);
    static glm::vec2 GetPossibleButtonCenter();

    float _firstPhaseDuration = 0.2f;   // seconds
    float _secondPhaseDelay = 0.2f;     // seconds
    float _secondPhaseDuration = 0.2f;  // seconds
    // Seconds between the starts of two bubbles of one burst.
    float _animDelay = 0.02f;
    // How far from the start a bubble bursts out, in screen pixels.
    std::int32_t _range = 100;
    std::vector<ResourceBubbleSetup> _setups;
    std::vector<Engine::Ref<ResourceBubbleUI>> _bubbles;
    // The bubbles this container listens to. It listens to a bubble for the bubble's whole life,
    // so that a burst in play subscribes (and allocates) nothing once every bubble has been used.
    std::vector<Engine::Ref<ResourceBubbleUI>> _listened;
    // Every goal sends a reward: a missing bubble template is reported at the first.
    bool _missingTemplateReported = false;
};

}  // namespace Game::UI::ResourceBubbles
