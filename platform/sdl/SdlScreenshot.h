#pragma once

#include <string>

namespace Platform {

class SdlRenderer;

// Writes what a renderer's output holds as a PNG picture: call it after Draw and before Present
// (a window's picture is undefined once presented).
class SdlScreenshot {
  public:
    // Returns false, with `error` naming the file and the reason, when the picture cannot be read or
    // the file cannot be written.
    static bool Save(SdlRenderer& renderer, const std::string& path, std::string& error);
};

}  // namespace Platform
