#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Core/Color.h"
#include "engine/Core/EnumInfo.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "engine/Input/KeyCode.h"
#include "korvel/Localization/Localization.h"
#include "korvel/UI/InteractableUIItem.h"

namespace Engine {
class Button;
class Image;
class Sprite;
class TextLabel;
class Texture;
}  // namespace Engine

namespace Korvel::UI {

class TextAutoSize;

// A button of the game's UI, built on the engine's standard button and an image. Every accepted
// click, whatever its source (the engine button, SimulateClick, a hold-to-repeat, a window's back
// area), goes through OnClick: the optional transparent-pixel test, the interactable test and the
// tutorial gate, then Callback, ClickedEvent, AnyButtonClickedEvent and, when the button has one,
// its click sound on ClickSoundEvent (the game's sound player listens there).
//
// A hot key (read by UpdateMe, which the window on top of the stack calls every frame when it is
// updatable) runs Callback alone: no tests, no events, no sound.
class BaseButton : public InteractableUIItem {
  public:
    std::string_view TypeName() const override { return "BaseButton"; }
    // "_image", "_button", "_ignoreTransparentPixel", "_text", "_textAutoSize",
    // "_localizationToken", "_clickSound".
    void Fields(Engine::FieldVisitor& visitor) override;

    // Raised with the button's click sound id after every accepted click of a button that has one.
    static inline Engine::Event<int> ClickSoundEvent;
    // Raised after every accepted click of any button.
    static inline Engine::Event<> AnyButtonClickedEvent;

    // While set, the only button whose clicks are accepted; its first accepted click clears it.
    static BaseButton* AllowedTutorialButton() { return _allowedTutorialButton.Get(); }
    static void SetAllowedTutorialButton(BaseButton* button) { _allowedTutorialButton = button; }

    Engine::Event<> ClickedEvent;
    // Raised by every SetInteractable, changed or not.
    Engine::Event<> InteractableChangedEvent;

    // The engine button (the authored one, else the one on this object); nullptr without.
    Engine::Button* EngineButton();

    // The label's text, through the text fitter when there is one; empty without a label.
    virtual std::string Text() const;
    // Shows `text` as it is (not a localisation token), refitting the plate when there is a fitter.
    virtual void SetDisplayText(std::string text);
    // Shows the current language's text of a localisation token.
    BaseButton& SetText(std::string_view token);
    // The same for the token named by an enum value.
    template <Engine::ReflectedEnum E>
    BaseButton& SetText(E token) {
        SetDisplayText(Localization::Localization::Localized(token));
        return *this;
    }
    // Shows the current language's text of the button's own localisation token, when it has one.
    BaseButton& UpdateLocalization();

    Engine::Sprite* Sprite();
    BaseButton& SetSprite(Engine::Sprite* sprite);
    BaseButton& SetSpriteColor(Engine::Color color);
    void SetTextColor(Engine::Color color);
    // The alpha of the image colour; writing it sets the alpha of the image and the label colours.
    float Alpha();
    void SetAlpha(float alpha);

    // The engine button's own interactable flag.
    bool Interactable();
    // Sets the flag, then raises InteractableChangedEvent.
    virtual void SetInteractable(bool interactable);
    // Whether the image catches the pointer.
    bool Raycastable();
    void SetRaycastable(bool raycastable);
    // Whether the engine button component is enabled.
    bool ButtonEnabled();
    void SetButtonEnabled(bool enabled);

    Engine::KeyCode HotKey() const { return _hotKey; }
    BaseButton& SetHotKey(Engine::KeyCode key);
    const std::function<void()>& Callback() const { return _callback; }
    BaseButton& SetCallback(std::function<void()> callback);
    void SetListenerAndHotKey(std::function<void()> callback, Engine::KeyCode key);
    // Run while the button is interactable, as the pointer enters, leaves, presses and releases it.
    const std::function<void()>& OnEnter() const { return _onEnter; }
    void SetOnEnter(std::function<void()> action) { _onEnter = std::move(action); }
    const std::function<void()>& OnExit() const { return _onExit; }
    void SetOnExit(std::function<void()> action) { _onExit = std::move(action); }
    const std::function<void()>& OnDown() const { return _onDown; }
    void SetOnDown(std::function<void()> action) { _onDown = std::move(action); }
    const std::function<void()>& OnUp() const { return _onUp; }
    void SetOnUp(std::function<void()> action) { _onUp = std::move(action); }

    // Set by a hold-to-repeat after each repeated click: the engine click of the release that ends
    // the hold is then swallowed, so a hold never ends in one click too many.
    bool SkipEngineButtonClickCallback() const { return _skipEngineButtonClickCallback; }
    void SetSkipEngineButtonClickCallback(bool skip) { _skipEngineButtonClickCallback = skip; }

    // Called once by the window that owns the button, when the window is initialised.
    virtual void Init() {}
    // Wires the engine button's click to this button ahead of its first showing, so that a window
    // opened in play finds the room for it made; the owning window calls it as it is initialised.
    void WireClick();
    void SimulateClick();
    // The click: see the class comment.
    virtual void OnClick();

    // The hot key.
    void UpdateMe(float deltaTime) override;

    void OnPointerEnter(const Engine::PointerEventData& eventData) override;
    void OnPointerExit(const Engine::PointerEventData& eventData) override;
    void OnPointerDown(const Engine::PointerEventData& eventData) override;
    void OnPointerUp(const Engine::PointerEventData& eventData) override;

  protected:
    void OnEnable() override;
    void OnDestroy() override;

  private:
    Engine::Image* GetImage();
    void OnEngineButtonClick();
    // Whether the pixel of the image under the pointer is fully transparent.
    bool IsPointerOverTransparentPixel();

    static inline Engine::Ref<BaseButton> _allowedTutorialButton;

    Engine::Ref<Engine::Image> _image;
    Engine::Ref<Engine::Button> _button;
    // The engine button whose click is wired to this button's.
    Engine::Ref<Engine::Button> _wiredButton;
    // Clicks on fully transparent pixels of the image are ignored (for buttons of odd shapes).
    bool _ignoreTransparentPixel = false;
    Engine::Ref<Engine::TextLabel> _text;
    Engine::Ref<TextAutoSize> _textAutoSize;
    std::string _localizationToken;
    // The id the game's sound player plays on a click; -1 for none.
    int _clickSound = -1;
    Engine::Ref<Engine::Texture> _imageTexture2D;

    Engine::KeyCode _hotKey = Engine::KeyCode::None;
    std::function<void()> _callback;
    std::function<void()> _onEnter;
    std::function<void()> _onExit;
    std::function<void()> _onDown;
    std::function<void()> _onUp;
    bool _skipEngineButtonClickCallback = false;
};

}  // namespace Korvel::UI
