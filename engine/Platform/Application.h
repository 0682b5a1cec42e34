#pragma once

#include <functional>
#include <string>

namespace Engine {

// What the game knows of the program around it.
class Application {
  public:
    // True on phones and tablets: the game then reads touches instead of the mouse.
    static bool IsMobilePlatform() { return _isMobilePlatform; }
    static void SetMobilePlatform(bool mobile) { _isMobilePlatform = mobile; }

    // False while tools work on assets outside play (objects are then destroyed at once).
    static bool IsPlaying() { return _isPlaying; }
    static void SetPlaying(bool playing) { _isPlaying = playing; }

    // The player's own folder (the store, logs); set at start-up.
    static const std::string& PersistentDataPath() { return _persistentDataPath; }
    static void SetPersistentDataPath(std::string path) { _persistentDataPath = std::move(path); }
    // The folder the game's assets are read from.
    static const std::string& AssetsPath() { return _assetsPath; }
    static void SetAssetsPath(std::string path) { _assetsPath = std::move(path); }

    // Opens a link in the system's browser through the platform layer's handler; without one (headless)
    // the link is only logged.
    static void OpenURL(const std::string& url);
    static void SetUrlHandler(std::function<void(const std::string&)> handler) {
        _urlHandler = std::move(handler);
    }

    // True while the player cannot see the game: its window minimised or hidden, its browser tab in
    // the background. The platform layer keeps it; the game pauses while it holds.
    static bool InBackground() { return _inBackground; }
    static void SetInBackground(bool inBackground) { _inBackground = inBackground; }

    // Asks the frame loop to stop after the current frame.
    static void Quit() { _quitRequested = true; }
    static bool QuitRequested() { return _quitRequested; }
    static void ResetQuit() { _quitRequested = false; }

  private:
    static inline bool _isMobilePlatform = false;
    static inline bool _isPlaying = true;
    static inline bool _quitRequested = false;
    static inline bool _inBackground = false;
    static inline std::string _persistentDataPath;
    static inline std::string _assetsPath = "assets";
    static inline std::function<void(const std::string&)> _urlHandler;
};

}  // namespace Engine
