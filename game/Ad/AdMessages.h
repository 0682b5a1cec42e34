#pragma once

#include <memory>
#include <string>
#include <utility>

namespace Game::Ad {

// What the advert model asks of the screens: a short message for the player, such as a video that
// is not ready. The screens install themselves here once the UI is set up; without them the message
// goes nowhere and is reported.
class AdMessages {
  public:
    virtual ~AdMessages() = default;

    virtual void Show(const std::string& text) = 0;

    // The installed screens, or null.
    static AdMessages* Current() { return _current.get(); }
    static void SetCurrent(std::shared_ptr<AdMessages> messages) { _current = std::move(messages); }

  private:
    static inline std::shared_ptr<AdMessages> _current;
};

}  // namespace Game::Ad
