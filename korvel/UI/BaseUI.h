#pragma once

#include <vector>

#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "korvel/UI/BaseUIBehaviour.h"
#include "korvel/UI/GUIState.h"

namespace Korvel::UI {

class BaseButton;

// A registered UI element (in this game, always a window): its logical open/closed state, its
// one-time initialisation, opening and closing with the show and hide animations, the opt-in
// per-frame update while it is open, and the localisation refresh of its buttons.
//
// Two states: State() changes at once when Open or Close is called; the Opened and Closed events
// follow when the show or hide animation has ended (at once for an element without animations).
class BaseUI : public BaseUIBehaviour {
  public:
    // "_updatable".
    void Fields(Engine::FieldVisitor& visitor) override;

    Engine::Event<> Initialized;
    Engine::Event<> Opened;
    Engine::Event<> Closed;

    GUIState State() const { return _state; }
    bool IsNotInitialized() const { return _state == GUIState::NotInitialized; }
    bool IsOpened() const { return _state == GUIState::Opened; }
    bool IsClosed() const { return _state == GUIState::Closed; }

    // Once: initialises its buttons, hides the element (Closed), localises it, raises Initialized.
    virtual void Init();
    // Opened at once; the show animation follows. Opening an open element logs a warning.
    virtual BaseUI& Open();
    // Closed at once (after Reset); the hide animation follows. Nothing happens if it is closed.
    virtual void Close();
    // Shows the current language's texts; here, those of the buttons.
    virtual void UpdateLocalization();
    // Called every frame by the UI registry while an updatable element is open.
    void UpdateMe(float /*deltaTime*/) override {}

  protected:
    // Puts the element back as it should be before it closes.
    virtual void Reset() {}

    void OnOpened() override;
    void OnClosed() override;

    const std::vector<Engine::Ref<BaseButton>>& AllButtons() const { return _allButtons; }
    // Engine frame of the last Open.
    int FrameWhenOpened() const { return _frameWhenOpened; }

  private:
    // Updated every frame while open.
    bool _updatable = false;
    GUIState _state = GUIState::NotInitialized;
    std::vector<Engine::Ref<BaseButton>> _allButtons;
    int _frameWhenOpened = 0;
};

}  // namespace Korvel::UI
