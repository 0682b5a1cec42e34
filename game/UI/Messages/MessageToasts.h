#pragma once

#include <string>

#include "game/Ad/AdMessages.h"

namespace Game::UI::Messages {

// The advert model's messages as toasts of the MessageContainer the UI registry holds. The container
// is looked up at every message, so it follows the UI the registry has at that moment; a UI without
// one is reported, and the message goes nowhere.
class MessageToasts final : public Ad::AdMessages {
  public:
    void Show(const std::string& text) override;
};

}  // namespace Game::UI::Messages
