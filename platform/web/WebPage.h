#pragma once

#include <functional>
#include <string>

namespace Platform {

// The page around the game: whether the player can see it, what kind of pointer the device has, and
// the message line over the game for what the player must know (another tab holds the game, the
// progress cannot be saved).
class WebPage {
  public:
    // Follows the page's visibility into Engine::Application::SetInBackground while it lives: a
    // hidden tab, a locked phone or another app in front puts the game in the background. `onHidden`
    // runs the moment the page is hidden, the last moment the page is sure to run.
    explicit WebPage(std::function<void()> onHidden = {});
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    // True when the device's primary pointer is a finger (a phone or a tablet), not a mouse or a pen.
    static bool PrimaryPointerIsCoarse();
    // Shows the text in the page's message line, over the game, until the page closes.
    static void ShowMessage(const std::string& text);

  private:
    std::function<void()> _onHidden;
};

}  // namespace Platform
