#pragma once

#include <string>
#include <string_view>

#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "korvel/BaseBehaviour.h"

namespace Engine {
class TextLabel;
}

namespace Game::UI {

// A label that shows the text of a localisation token ("level_complete") in the current language:
// written whenever the label comes into view, and again at every change of language while it is in
// view. Buttons localise their own labels; this is for titles and captions.
class LocalizedLabel final : public Korvel::BaseBehaviour {
  public:
    std::string_view TypeName() const override { return "LocalizedLabel"; }
    // "_text" (the label; the one on this object when null), "_token".
    void Fields(Engine::FieldVisitor& visitor) override;

    const std::string& Token() const { return _token; }
    void SetToken(std::string token);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool ReceivesFrameCallbacks() const override { return false; }
    void Refresh();

    Engine::Ref<Engine::TextLabel> _text;
    std::string _token;
    Engine::EventToken _languageToken;
};

}  // namespace Game::UI
