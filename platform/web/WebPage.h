#pragma once

#include <string>

namespace Platform {

// The page around the game: what kind of pointer the device has, and the message line over the game
// for what the player must know (another tab holds the game, the progress cannot be saved).
class WebPage {
  public:
    // True when the device's primary pointer is a finger (a phone or a tablet), not a mouse or a pen.
    static bool PrimaryPointerIsCoarse();
    // Shows the text in the page's message line, over the game, until the page closes.
    static void ShowMessage(const std::string& text);
};

}  // namespace Platform
