#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Core/Ref.h"
#include "korvel/UI/BaseUIBehaviour.h"

namespace Korvel::UI {

class BaseButton;

// Hold-to-repeat for the BaseButton on the same object: a press held for _firstDelay seconds clicks
// the button once more. Further repeats follow every _repeatDelay seconds only while the click keeps
// re-arming them through SetInteractable(true) (a "+1" button that stays usable); a click that does
// not, or one that makes the button non-interactable, ends the repeat. Releasing or leaving the
// button ends it too. Time is game time (scaled).
class ButtonClickRepeater final : public BaseUIBehaviour {
  public:
    enum class State : int32_t {
        WaitingForInitialization = 0,
        Waiting = 1,
        WaitingFirstDelay = 2,
        WaitingRepeatDelay = 3,
        Disabled = 4,
    };

    std::string_view TypeName() const override { return "ButtonClickRepeater"; }
    // "_firstDelay", "_repeatDelay".
    void Fields(Engine::FieldVisitor& visitor) override;

    // No repeat happens while set; the next press clears it.
    bool Break() const { return _break; }
    // Seconds left to the next repeated click.
    float LeftDelay() const { return _leftDelay; }
    State GetState() const { return _state; }

    // Stops the hold in progress.
    void Reset() { _break = true; }

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    void OnStart();
    void OnEnd();
    void OnInteractableChanged();

    // Seconds of holding before the first repeated click, and between repeated clicks.
    float _firstDelay = 0.8f;
    float _repeatDelay = 0.2f;
    Engine::Ref<BaseButton> _baseButton;
    State _state = State::WaitingForInitialization;
    float _leftDelay = 0.0f;
    bool _break = false;
};

}  // namespace Korvel::UI
