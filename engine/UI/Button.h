#pragma once

#include <string_view>

#include "engine/Core/Color.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "engine/Scene/Component.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/PointerHandlers.h"

namespace Engine {

// A standard button: a left click (or tap) on it raises OnClick while it is interactable, enabled
// and not inside a canvas group that is not interactable. Listeners are added at run time.
//
// It shows its state by tinting its target graphic (the graphic on its own object unless another is
// set): highlighted while the pointer is over it, pressed while held with the pointer over it, and
// the disabled tint while it is not interactable. The tint is applied at once when the state changes
// and refreshed every frame (a canvas group's interactable flag can change without telling it).
class Button final : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
  public:
    // The tints of the four states.
    struct ColorBlock {
        Color Normal = Color::White();
        Color Highlighted{0.96f, 0.96f, 0.96f, 1.0f};
        Color Pressed{0.78f, 0.78f, 0.78f, 1.0f};
        Color Disabled{0.78f, 0.78f, 0.78f, 0.5f};

        template <class V>
        void Fields(V& v) {
            v("Normal", Normal);
            v("Highlighted", Highlighted);
            v("Pressed", Pressed);
            v("Disabled", Disabled);
        }
    };

    std::string_view TypeName() const override { return "Button"; }
    // "_interactable", "_targetGraphic", "_colors".
    void Fields(FieldVisitor& visitor) override;

    Event<> OnClick;

    // The button's own flag.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // The flag, with the canvas groups above taken into account.
    bool IsInteractable() const;

    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors);

    void OnPointerEnter(const PointerEventData& eventData) override;
    void OnPointerExit(const PointerEventData& eventData) override;
    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerClick(const PointerEventData& eventData) override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void ApplyTint();

    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    ColorBlock _colors;
    bool _pointerInside = false;
    bool _pointerDown = false;
};

}  // namespace Engine
