/*
 * Shows a parameter's integer value as text. SetParam drops the old subscriptions, binds the new
 * parameter and redraws; its level and value events then redraw the text until Destroy
 * unsubscribes. Destroy keeps the shared pointer, so GameParam() still returns the parameter
 * afterwards.
 */
#include "game/UI/Progress/TextParamUI.h"

#include "engine/Core/Log.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/UI/TextLabel.h"
#include "game/Model/Numbers/GameParam.h"
#include "korvel/UI/TextAutoSize.h"

namespace Game::UI::Progress {

TextParamUI::~TextParamUI() {
    Destroy();
}

void TextParamUI::Fields(Engine::FieldVisitor& visitor) {
    GameParamUI::Fields(visitor);
    visitor("_text", _text);
    visitor("_textAutoSize", _textAutoSize);
}

void TextParamUI::SetParam(std::shared_ptr<Model::Numbers::GameParam> gameParam) {
    if (gameParam == nullptr) {
        Engine::Log::Info("Cannot set null game param");
        return;
    }
    // Has to run while _gameParam still points at the old parameter, since the tokens belong to
    // that one's events.
    Destroy();
    SetParamType(gameParam->Type());
    _gameParam = std::move(gameParam);
    _levelChangedToken = _gameParam->LevelChanged.Subscribe([this] { Redraw(); });
    _updatedToken = _gameParam->UpdatedEvent.Subscribe([this] { Redraw(); });
    Redraw();
}

void TextParamUI::SetText(std::string text) {
    if (Korvel::UI::TextAutoSize* autoSize = _textAutoSize.Get()) {
        autoSize->SetText(std::move(text));
    } else if (Engine::TextLabel* label = _text.Get()) {
        label->SetText(std::move(text));
    }
}

void TextParamUI::Destroy() {
    if (_gameParam == nullptr) {
        return;
    }
    _gameParam->LevelChanged.Unsubscribe(_levelChangedToken);
    _gameParam->UpdatedEvent.Unsubscribe(_updatedToken);
    _levelChangedToken = {};
    _updatedToken = {};
}

void TextParamUI::OnDestroy() {
    Destroy();
}

// Reached only once SetParam has bound a parameter, so the pointer is not checked here.
void TextParamUI::Redraw() {
    SetText(std::to_string(_gameParam->IntValue()));
}

}  // namespace Game::UI::Progress
