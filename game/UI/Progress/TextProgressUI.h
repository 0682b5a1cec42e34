#pragma once

#include <string>
#include <string_view>

#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "game/UI/Progress/ProgressItemUI.h"

namespace Engine {
class TextLabel;
}

namespace Korvel::UI {
class TextAutoSize;
}

namespace Game::UI::Progress {

// A progress as text: "current / target" ("2 / 5"), or "0 / 0" with nothing bound. It writes the text
// again after every change of language.
class TextProgressUI final : public ProgressItemUI {
  public:
    ~TextProgressUI() override;

    std::string_view TypeName() const override { return "TextProgressUI"; }
    // "_text", "_textAutoSize" (may be null: the text is written to the label directly).
    void Fields(Engine::FieldVisitor& visitor) override;

    // The base binding, then the language-changed redraw (even when `progress` is refused).
    void SetProgress(std::shared_ptr<Model::Numbers::Progress> progress) override;
    void Destroy() override;

  protected:
    void Redraw() override;

  private:
    void SetText(std::string text);
    void StopListeningToLanguage();

    Engine::Ref<Engine::TextLabel> _text;
    Engine::Ref<Korvel::UI::TextAutoSize> _textAutoSize;
    Engine::EventToken _languageToken;
};

}  // namespace Game::UI::Progress
