#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/Ref.h"
#include "korvel/UI/BaseWindow.h"

namespace Game::UI::Messages {

class MessageUI;

// The overlay that stacks toasts. A new toast comes in at the bottom place; those already on screen
// move up one place each (kStep apart), the oldest highest. Toasts that leave do not make the others
// move down: the stack is laid out again only when the next toast comes.
class MessageContainer final : public Korvel::UI::BaseWindow {
  public:
    // The height between two places of the stack, in canvas units.
    static constexpr float kStep = 120.0f;
    // Toasts made ready when the container is set up.
    static constexpr int kPooledMessages = 30;

    std::string_view TypeName() const override { return "MessageContainer"; }

    // Makes the toasts ready, then stays up as an overlay.
    void Init() override;
    void Show(const std::string& text);

    // The toasts on screen, oldest first.
    const std::vector<Engine::Ref<MessageUI>>& Messages() const { return _messages; }

  private:
    void OnShowed(MessageUI& bubble);

    std::vector<Engine::Ref<MessageUI>> _messages;
};

}  // namespace Game::UI::Messages
