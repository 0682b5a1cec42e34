/*
 * Passes each message on through a registry lookup of its own, so no pointer to the container is
 * kept; without a container the text ends up in the error log.
 */
#include "game/UI/Messages/MessageToasts.h"

#include "engine/Core/Log.h"
#include "game/UI/Messages/MessageContainer.h"
#include "korvel/UI/GameUI.h"

namespace Game::UI::Messages {

void MessageToasts::Show(const std::string& text) {
    if (auto* container = Korvel::UI::GameUI::Get<MessageContainer>()) {
        container->Show(text);
        return;
    }
    Engine::Log::Error(
        "The UI has no MessageContainer below its root or as a template; the player does not read '{}'",
        text);
}

}  // namespace Game::UI::Messages
