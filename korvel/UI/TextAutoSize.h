#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <string_view>

#include "engine/Core/Ref.h"
#include "korvel/BaseBehaviour.h"

namespace Engine {
class RectTransform;
class TextLabel;
}  // namespace Engine

namespace Korvel::UI {

// Fits a rectangle (usually the plate behind a label) to the label's text, within optional limits.
// It refits whenever its text is written, and once in the late step after each time it is switched
// on (so a plate authored for one text fits the text it shows).
class TextAutoSize final : public BaseBehaviour {
  public:
    std::string_view TypeName() const override { return "TextAutoSize"; }
    // "_text", "_targetRect", "_offset", "_minSize", "_maxSize", "_renderQueue".
    void Fields(Engine::FieldVisitor& visitor) override;

    // The label's text (empty without a label). Writing it lays the label out and refits at once.
    std::string Text() const;
    void SetText(std::string text);
    Engine::TextLabel* Label() const { return _text.Get(); }

    // Resizes the target to the text's size, rounded up to even units, plus the offset, within the
    // limits. Does nothing without a label or a target.
    void UpdateSize();

  protected:
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

  private:
    Engine::Ref<Engine::TextLabel> _text;
    Engine::Ref<Engine::RectTransform> _targetRect;
    // Canvas units added to the text's extent (the plate's margins).
    glm::vec2 _offset{0.0f};
    // Per axis, the smallest and the largest size in canvas units; 0 or less means no limit. A
    // positive largest width also makes the text wrap there when it is measured.
    glm::vec2 _minSize{0.0f};
    glm::vec2 _maxSize{0.0f};
    // A drawing queue for the label, as authored for engines where a label has a material of its own.
    // Here a canvas draws in hierarchy order, which is also the order that decides which graphic
    // catches the pointer, so a queue cannot be honoured: a label that asks for one says so at start
    // and keeps its place in the hierarchy.
    int _renderQueue = 0;
    // A refit is due since the component was last switched on.
    bool _isEnable = false;
};

}  // namespace Korvel::UI
