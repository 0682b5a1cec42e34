/*
 * Keeps an element's logical state ahead of its visuals: Open and Close set the state, then start
 * the animation, whose end brings OnOpened or OnClosed. Init fills the button list that
 * UpdateLocalization walks, so it has to run first.
 */
#include "korvel/UI/BaseUI.h"

#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "korvel/Tools/TypeNameOf.h"
#include "korvel/UI/BaseButton.h"
#include "korvel/UI/GameUI.h"

namespace Korvel::UI {

using Animations::GuiAnimType;

void BaseUI::Fields(Engine::FieldVisitor& visitor) {
    BaseUIBehaviour::Fields(visitor);
    visitor("_updatable", _updatable);
}

void BaseUI::Init() {
    if (_state != GUIState::NotInitialized) {
        return;
    }
    _allButtons.clear();
    for (BaseButton* button : GetGameObject().GetComponentsInChildren<BaseButton>(true)) {
        _allButtons.emplace_back(button);
    }
    for (const Engine::Ref<BaseButton>& button : _allButtons) {
        if (button) {
            button->WireClick();
            button->Init();
        }
    }
    _state = GUIState::Closed;
    // Has to precede SetActive(false): the lookup runs once and takes only animations active now.
    CacheInfo();
    GetGameObject().SetActive(false);
    UpdateLocalization();
    Initialized.Raise();
}

BaseUI& BaseUI::Open() {
    // A repeated Open skips registration but still restamps the frame and replays the show
    // animation.
    if (_state == GUIState::Opened) {
        Engine::Log::Warning("Gui {} is already opened", Tools::SimpleTypeName(typeid(*this)));
    } else if (_updatable) {
        GameUI::RegisterUpdatableGUI(this);
    }
    _frameWhenOpened = Engine::Time::FrameCount();
    _state = GUIState::Opened;
    PlayAnim(GuiAnimType::Open);
    return *this;
}

void BaseUI::Close() {
    if (_state == GUIState::Closed) {
        return;
    }
    // Reset still sees the old state. The new one is set before PlayAnim, which can raise Closed
    // before returning when there are no animations.
    Reset();
    _state = GUIState::Closed;
    PlayAnim(GuiAnimType::Close);
    if (_updatable) {
        GameUI::UnregisterUpdatableGUI(this);
    }
}

void BaseUI::UpdateLocalization() {
    for (const Engine::Ref<BaseButton>& button : _allButtons) {
        // The reference is empty once its button is destroyed.
        if (button) {
            button->UpdateLocalization();
        }
    }
}

void BaseUI::OnOpened() {
    Opened.Raise();
}

void BaseUI::OnClosed() {
    Closed.Raise();
}

}  // namespace Korvel::UI
