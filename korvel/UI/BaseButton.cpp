#include "korvel/UI/BaseButton.h"

#include <utility>

#include "engine/Core/Log.h"
#include "engine/Input/Input.h"
#include "engine/Render/Sprite.h"
#include "engine/Render/Texture.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/UI/Button.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/TextLabel.h"
#include "korvel/Tools/ExtensionMethods/UIExtensionsMethods.h"
#include "korvel/UI/TextAutoSize.h"

namespace Korvel::UI {

void BaseButton::Fields(Engine::FieldVisitor& visitor) {
    InteractableUIItem::Fields(visitor);
    visitor("_image", _image);
    visitor("_button", _button);
    visitor("_ignoreTransparentPixel", _ignoreTransparentPixel);
    visitor("_text", _text);
    visitor("_textAutoSize", _textAutoSize);
    visitor("_localizationToken", _localizationToken);
    visitor("_clickSound", _clickSound);
}

Engine::Button* BaseButton::EngineButton() {
    // An authored reference wins; otherwise the component found on this object is kept for later
    // calls. While none is found, each call searches again.
    if (!_button) {
        _button = GetComponent<Engine::Button>();
    }
    return _button.Get();
}

Engine::Image* BaseButton::GetImage() {
    if (!_image) {
        _image = GetComponent<Engine::Image>();
    }
    return _image.Get();
}

std::string BaseButton::Text() const {
    if (_textAutoSize) {
        return _textAutoSize->Text();
    }
    return _text ? _text->Text() : std::string();
}

void BaseButton::SetDisplayText(std::string text) {
    // The fitter takes precedence over the label, in the same order as Text(), so what is written
    // here is read back from the same place. With neither, the text is dropped.
    if (TextAutoSize* fitter = _textAutoSize.Get()) {
        fitter->SetText(std::move(text));
    } else if (Engine::TextLabel* label = _text.Get()) {
        label->SetText(std::move(text));
    }
}

BaseButton& BaseButton::SetText(std::string_view token) {
    SetDisplayText(Localization::Localization::Localized(token));
    return *this;
}

BaseButton& BaseButton::UpdateLocalization() {
    // A button without a token keeps the text it has, so labels set through SetDisplayText survive
    // a language change.
    if (!_localizationToken.empty()) {
        SetText(_localizationToken);
    }
    return *this;
}

Engine::Sprite* BaseButton::Sprite() {
    Engine::Image* image = GetImage();
    return image != nullptr ? image->GetSprite() : nullptr;
}

BaseButton& BaseButton::SetSprite(Engine::Sprite* sprite) {
    if (Engine::Image* image = GetImage()) {
        image->SetSprite(sprite);
    }
    return *this;
}

BaseButton& BaseButton::SetSpriteColor(Engine::Color color) {
    if (Engine::Image* image = GetImage()) {
        image->SetColor(color);
    }
    return *this;
}

void BaseButton::SetTextColor(Engine::Color color) {
    if (Engine::TextLabel* label = _text.Get()) {
        label->SetColor(color);
    }
}

float BaseButton::Alpha() {
    Engine::Image* image = GetImage();
    // Without an image the button counts as fully opaque.
    return image != nullptr ? image->Color().a : 1.0f;
}

void BaseButton::SetAlpha(float alpha) {
    if (Engine::Image* image = GetImage()) {
        Tools::ExtensionMethods::SetAlpha(*image, alpha);
    }
    if (Engine::TextLabel* label = _text.Get()) {
        Tools::ExtensionMethods::SetAlpha(*label, alpha);
    }
}

bool BaseButton::Interactable() {
    Engine::Button* button = EngineButton();
    return button != nullptr && button->Interactable();
}

void BaseButton::SetInteractable(bool interactable) {
    if (Engine::Button* button = EngineButton()) {
        button->SetInteractable(interactable);
    }
    // Raised even when there is no engine button to change, so listeners should read
    // Interactable() rather than assume a new value.
    InteractableChangedEvent.Raise();
}

bool BaseButton::Raycastable() {
    Engine::Image* image = GetImage();
    return image != nullptr && image->RaycastTarget();
}

void BaseButton::SetRaycastable(bool raycastable) {
    if (Engine::Image* image = GetImage()) {
        image->SetRaycastTarget(raycastable);
    }
}

bool BaseButton::ButtonEnabled() {
    Engine::Button* button = EngineButton();
    return button != nullptr && button->Enabled();
}

void BaseButton::SetButtonEnabled(bool enabled) {
    if (Engine::Button* button = EngineButton()) {
        button->SetEnabled(enabled);
    }
}

BaseButton& BaseButton::SetHotKey(Engine::KeyCode key) {
    _hotKey = key;
    return *this;
}

BaseButton& BaseButton::SetCallback(std::function<void()> callback) {
    _callback = std::move(callback);
    return *this;
}

void BaseButton::SetListenerAndHotKey(std::function<void()> callback, Engine::KeyCode key) {
    SetCallback(std::move(callback));
    SetHotKey(key);
}

void BaseButton::SimulateClick() {
    OnClick();
}

void BaseButton::OnClick() {
    // Tested before the tutorial gate, so a click on a transparent pixel cannot use up the
    // tutorial's step.
    if (_ignoreTransparentPixel && IsPointerOverTransparentPixel()) {
        return;
    }
    Engine::Button* button = EngineButton();
    if (button == nullptr) {
        Engine::Log::Write(
            Engine::LogLevel::Error,
            "Button '" + GetGameObject().Name() + "' has no Button component; its click is ignored",
            &GetGameObject());
        return;
    }
    // Checked here as well because SimulateClick and other direct callers do not pass through the
    // engine button. A refused click also leaves the tutorial gate in place.
    if (!button->Interactable()) {
        return;
    }
    if (BaseButton* allowed = _allowedTutorialButton.Get()) {
        if (allowed != this) {
            return;
        }
        // The tutorial's step is done: every button works again.
        _allowedTutorialButton.Reset();
    }
    // The callback may replace itself (a button that rewires on click): run the one that was set.
    if (std::function<void()> callback = _callback) {
        callback();
    }
    // The events follow the callback and are raised even when no callback is set.
    ClickedEvent.Raise();
    AnyButtonClickedEvent.Raise();
    if (_clickSound != -1) {
        ClickSoundEvent.Raise(_clickSound);
    }
}

void BaseButton::UpdateMe(float /*deltaTime*/) {
    // The interactable flag still applies to the hot key, but the tutorial gate does not, since
    // OnClick is bypassed.
    if (_hotKey == Engine::KeyCode::None || !Engine::Input::GetKeyDown(_hotKey) || !Interactable()) {
        return;
    }
    if (std::function<void()> callback = _callback) {
        callback();
    }
}

void BaseButton::OnPointerEnter(const Engine::PointerEventData& eventData) {
    if (Interactable() && _onEnter) {
        _onEnter();
    }
    InteractableUIItem::OnPointerEnter(eventData);
}

void BaseButton::OnPointerExit(const Engine::PointerEventData& eventData) {
    // The flag is read afresh at each pointer event: a button disabled between enter and exit gets
    // no exit action, while the base class is told either way.
    if (Interactable() && _onExit) {
        _onExit();
    }
    InteractableUIItem::OnPointerExit(eventData);
}

void BaseButton::OnPointerDown(const Engine::PointerEventData& eventData) {
    // A new press is a new gesture: whatever an earlier hold left to swallow is forgotten.
    _skipEngineButtonClickCallback = false;
    if (Interactable() && _onDown) {
        _onDown();
    }
    InteractableUIItem::OnPointerDown(eventData);
}

void BaseButton::OnPointerUp(const Engine::PointerEventData& eventData) {
    if (Interactable() && _onUp) {
        _onUp();
    }
    InteractableUIItem::OnPointerUp(eventData);
}

void BaseButton::WireClick() {
    if (Engine::Button* button = EngineButton()) {
        _wiredButton = button;
        // A hidden button is not awake, so nothing would take its handler away if it went before
        // being shown: this one checks that the button still lives. Showing it rewires the click
        // into the room made here.
        button->OnClick.Clear();
        button->OnClick.Subscribe([self = Engine::Ref<BaseButton>(this)] {
            if (BaseButton* live = self.Get()) {
                live->OnEngineButtonClick();
            }
        });
    }
}

void BaseButton::OnEnable() {
    if (Engine::Button* button = EngineButton()) {
        _wiredButton = button;
        // The engine button's click is this button's click, and only that: handlers added while
        // the button was hidden are dropped. The handler holds only this button, small enough to be
        // kept in place: a button shown again (a window's, the HUD's) rewires its click into the
        // room the last wiring (or WireClick) left, allocating nothing. OnDestroy takes it away
        // before this button goes.
        button->OnClick.Clear();
        button->OnClick.Subscribe([this] { OnEngineButtonClick(); });
    }
    _skipEngineButtonClickCallback = false;
}

void BaseButton::OnDestroy() {
    if (Engine::Button* button = _wiredButton.Get()) {
        button->OnClick.Clear();
    }
    InteractableUIItem::OnDestroy();
}

void BaseButton::OnEngineButtonClick() {
    // The flag works for one click. If a hold made three repeated clicks, the engine click of its
    // release stops here and the total stays three; the next press counts normally.
    if (_skipEngineButtonClickCallback) {
        _skipEngineButtonClickCallback = false;
        return;
    }
    OnClick();
}

bool BaseButton::IsPointerOverTransparentPixel() {
    Engine::Image* image = GetImage();
    if (!_imageTexture2D && image != nullptr) {
        _imageTexture2D = image->MainTexture();
    }
    Engine::Texture* texture = _imageTexture2D.Get();
    // A texture whose pixels cannot be read gives no answer, so the click is let through and the
    // error is logged at each such click.
    if (texture == nullptr || !texture->IsReadable()) {
        Engine::Log::Write(Engine::LogLevel::Error, "Image: " + GetGameObject().Name() + " is not readable",
                           &GetGameObject());
        return false;
    }
    const Engine::RectTransform* rect = image->GetRectTransform();
    const Engine::EventSystem* events = Engine::EventSystem::Current();
    const glm::vec2 pointer = events != nullptr ? events->PointerPosition() : Engine::Input::MousePosition();
    const std::optional<glm::vec2> local =
        rect != nullptr ? rect->ScreenPointToLocalPoint(pointer) : std::nullopt;
    const Engine::Rect area = rect != nullptr ? rect->Rect() : Engine::Rect{};
    // An empty rectangle is turned away here because its size is the divisor below.
    if (!local || area.Width <= 0.0f || area.Height <= 0.0f) {
        return false;
    }
    // Where in the rectangle the pointer is, 0 to 1 from its lower-left corner; a click that comes
    // from elsewhere (a back area, a repeat) with the pointer off the image is not tested.
    const glm::vec2 uv = (*local - area.Min()) / area.Size();
    if (uv.x < 0.0f || uv.x > 1.0f || uv.y < 0.0f || uv.y > 1.0f) {
        return false;
    }
    const Engine::Sprite* sprite = image->GetSprite();
    // A sprite may cover only part of its texture, so the position is mapped into the sprite's own
    // area. With X 64, Width 32 and uv.x 0.5, the column read is 64 + 16 = 80.
    const Engine::Rect pixels =
        sprite != nullptr ? sprite->TextureRect()
                          : Engine::Rect{0.0f, 0.0f, float(texture->Width()), float(texture->Height())};
    const int x = static_cast<int>(pixels.X + uv.x * pixels.Width);
    const int y = static_cast<int>(pixels.Y + uv.y * pixels.Height);
    // Only zero alpha counts as transparent; a faint pixel with alpha 0.01 still takes the click.
    return texture->GetPixel(x, y).a <= 0.0f;
}

}  // namespace Korvel::UI
