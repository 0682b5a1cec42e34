/*
 * Turns a held press into repeated clicks. OnEnable wires the pointer events and the button's
 * InteractableChangedEvent once; from then on a press arms the countdown in _leftDelay, Update
 * runs it down and clicks, and the interactable event either re-arms it or ends the hold. _state
 * says whether a hold is on, while _leftDelay says whether a click is due.
 */
#include "korvel/UI/ButtonClickRepeater.h"

#include "engine/Core/Time.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/UI/EventTrigger.h"
#include "korvel/Tools/ExtensionMethods/UIExtensionsMethods.h"
#include "korvel/UI/BaseButton.h"

namespace Korvel::UI {

namespace {

// Below any delay: a repeat that is not re-armed waits for nothing.
constexpr float kDisarmed = -1.0f;

}  // namespace

void ButtonClickRepeater::Fields(Engine::FieldVisitor& visitor) {
    BaseUIBehaviour::Fields(visitor);
    visitor("_firstDelay", _firstDelay);
    visitor("_repeatDelay", _repeatDelay);
}

void ButtonClickRepeater::OnEnable() {
    // The callbacks are added only on the first enable; adding them again would handle each press
    // twice. A later enable just drops a hold that was cut off, so it does not resume.
    if (_state != State::WaitingForInitialization) {
        _state = State::Waiting;
        return;
    }
    _baseButton = GetComponent<BaseButton>();
    if (!_baseButton) {
        _state = State::Disabled;
        return;
    }
    Engine::Ref<ButtonClickRepeater> self(this);
    _baseButton->InteractableChangedEvent.Subscribe([self] {
        if (self) {
            self->OnInteractableChanged();
        }
    });
    _state = State::Waiting;

    auto* trigger = GetComponent<Engine::EventTrigger>();
    if (trigger == nullptr) {
        trigger = GetGameObject().AddComponent<Engine::EventTrigger>();
    }
    namespace Ext = Tools::ExtensionMethods;
    Ext::AddCallback(*trigger, Engine::EventTriggerType::PointerDown, [self] {
        if (self) {
            self->OnStart();
        }
    });
    for (Engine::EventTriggerType end :
         {Engine::EventTriggerType::PointerUp, Engine::EventTriggerType::PointerExit}) {
        Ext::AddCallback(*trigger, end, [self] {
            if (self) {
                self->OnEnd();
            }
        });
    }
}

void ButtonClickRepeater::OnInteractableChanged() {
    if (_baseButton && _baseButton->Interactable()) {
        // Only the delay is written, not the state: during a hold this arms the next click, and
        // without one Update ignores it. With delays of 0.8 and 0.2, clicks fall at about 0.8, 1.0
        // and 1.2 seconds.
        _leftDelay = _repeatDelay;
    } else {
        _state = State::Waiting;
    }
}

void ButtonClickRepeater::OnStart() {
    _break = false;
    _state = State::WaitingFirstDelay;
    _leftDelay = _firstDelay;
}

void ButtonClickRepeater::OnEnd() {
    _state = State::Waiting;
}

void ButtonClickRepeater::Update() {
    if (_break || (_state != State::WaitingFirstDelay && _state != State::WaitingRepeatDelay)) {
        return;
    }
    // A negative delay means disarmed. A configured delay of 0 passes this test and clicks on the
    // next update.
    if (_leftDelay < 0.0f) {
        return;
    }
    _leftDelay -= Engine::Time::DeltaTime();
    if (_leftDelay > 0.0f) {
        return;
    }
    BaseButton* button = _baseButton.Get();
    if (button == nullptr) {
        return;
    }
    // Only the click itself may arm the next repeat (through SetInteractable); a delay that ran out
    // to exactly zero must not click a second time.
    _leftDelay = kDisarmed;
    // Must follow the disarming: a re-arm made inside the click would otherwise be overwritten.
    button->OnClick();
    button->SetSkipEngineButtonClickCallback(true);
}

}  // namespace Korvel::UI
