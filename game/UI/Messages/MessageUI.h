#pragma once

#include <string>
#include <string_view>

#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "engine/Tween/Tween.h"
#include "korvel/UI/BaseUIBehaviour.h"

namespace Engine {
class Image;
class RectTransform;
class TextLabel;
}  // namespace Engine

namespace Game::UI::Messages {

// One toast: rises from 100 below its place to its place in 0.5 s, stays _duration seconds, then
// fades over 0.7 s and reports OnEventCompleted. The fade takes a fixed 0.1 of alpha per tween
// update, so at 60 frames a second the toast is invisible after about eight frames and waits out
// the rest of the 0.7 s unseen. Every Play starts it clean, so a pooled toast is reused as new.
class MessageUI final : public Korvel::UI::BaseUIBehaviour {
  public:
    // The height a toast rises from, below its place.
    static constexpr float kStartHeight = -100.0f;
    static constexpr float kRiseDuration = 0.5f;  // seconds
    static constexpr float kMoveDuration = 0.2f;  // seconds, to a new place in the stack
    static constexpr float kFadeDuration = 0.7f;  // seconds
    static constexpr float kFadeStep = 0.1f;      // alpha per fade update
    static constexpr float kBackAlpha = 0.8f;

    std::string_view TypeName() const override { return "MessageUI"; }
    // "_text", "_back", "_duration".
    void Fields(Engine::FieldVisitor& visitor) override;

    Engine::Event<MessageUI&> OnEventCompleted;

    // Starts the toast with `text`, laid out as `rect` (its scale, offsets and size).
    void Play(const std::string& text, Engine::RectTransform& rect);
    // Moves the toast up or down to the anchored height `newPos`.
    void Move(float newPos);

    Engine::TextLabel* Text() const { return _text.Get(); }
    Engine::Image* Back() const { return _back.Get(); }
    float Duration() const { return _duration; }

  private:
    void OnShowed();
    void OnUpdate();
    void OnCompleted();

    Engine::Ref<Engine::TextLabel> _text;
    Engine::Ref<Engine::Image> _back;
    float _progress = 0.0f;
    // Seconds the toast stays before it fades.
    float _duration = 2.0f;
    Engine::Tween _visibleTween;
    Engine::Tween _moveTween;
};

}  // namespace Game::UI::Messages
