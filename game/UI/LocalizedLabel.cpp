/*
 * Writes the text of a localisation token into a label and keeps it in step with the language.
 * Enabling subscribes to language changes and refreshes at once, and disabling unsubscribes, so a
 * token set while the label is off is only stored and gets written by the next OnEnable.
 */
#include "game/UI/LocalizedLabel.h"

#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/UI/TextLabel.h"
#include "korvel/Localization/Localization.h"

namespace Game::UI {

using Korvel::Localization::Localization;

void LocalizedLabel::Fields(Engine::FieldVisitor& visitor) {
    BaseBehaviour::Fields(visitor);
    visitor("_text", _text);
    visitor("_token", _token);
}

void LocalizedLabel::SetToken(std::string token) {
    _token = std::move(token);
    if (IsActiveAndEnabled()) {
        Refresh();
    }
}

void LocalizedLabel::OnEnable() {
    if (!_text) {
        _text = GetComponent<Engine::TextLabel>();
    }
    _languageToken = Localization::LanguageChangedEvent.Subscribe([this] { Refresh(); });
    Refresh();
}

void LocalizedLabel::OnDisable() {
    Localization::LanguageChangedEvent.Unsubscribe(_languageToken);
    _languageToken = {};
}

void LocalizedLabel::Refresh() {
    // An empty token leaves the label's existing text alone.
    if (Engine::TextLabel* label = _text.Get(); label != nullptr && !_token.empty()) {
        label->SetText(Localization::Localized(_token));
    }
}

}  // namespace Game::UI
