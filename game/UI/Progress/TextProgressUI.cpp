/*
 * Shows a progress as "current / target" text, redrawn by the base when the progress changes and
 * from here when the language does. The language subscription is separate from the base's:
 * SetProgress makes it once, it survives rebinding, and it ends in Destroy or the destructor.
 */
#include "game/UI/Progress/TextProgressUI.h"

#include <fmt/format.h>

#include "engine/Serialization/FieldVisitor.h"
#include "engine/UI/TextLabel.h"
#include "game/Model/Numbers/Progress.h"
#include "korvel/Localization/Localization.h"
#include "korvel/UI/TextAutoSize.h"

namespace Game::UI::Progress {

using Korvel::Localization::Localization;

TextProgressUI::~TextProgressUI() {
    StopListeningToLanguage();
}

void TextProgressUI::Fields(Engine::FieldVisitor& visitor) {
    ProgressItemUI::Fields(visitor);
    visitor("_text", _text);
    visitor("_textAutoSize", _textAutoSize);
}

void TextProgressUI::SetProgress(std::shared_ptr<Model::Numbers::Progress> progress) {
    ProgressItemUI::SetProgress(std::move(progress));
    // One subscription however often the widget is bound: a language change redraws it once.
    if (!_languageToken) {
        _languageToken = Localization::LanguageChangedEvent.Subscribe([this] { Redraw(); });
    }
}

// The language subscription ends without a condition, because SetProgress makes it even when a
// null progress is refused and nothing is bound.
void TextProgressUI::Destroy() {
    StopListeningToLanguage();
    if (Progress() != nullptr) {
        ProgressItemUI::Destroy();
    }
}

void TextProgressUI::Redraw() {
    // A language change can call this with nothing bound.
    if (Progress() == nullptr) {
        SetText("0 / 0");
        return;
    }
    SetText(fmt::format("{} / {}", Progress()->CurrentValue(), Progress()->TargetValue()));
}

void TextProgressUI::SetText(std::string text) {
    if (Korvel::UI::TextAutoSize* autoSize = _textAutoSize.Get()) {
        autoSize->SetText(std::move(text));
    } else if (Engine::TextLabel* label = _text.Get()) {
        label->SetText(std::move(text));
    }
}

// The token doubles as the "subscribed" flag: clearing it lets a later SetProgress subscribe
// again.
void TextProgressUI::StopListeningToLanguage() {
    if (_languageToken) {
        Localization::LanguageChangedEvent.Unsubscribe(_languageToken);
        _languageToken = {};
    }
}

}  // namespace Game::UI::Progress
