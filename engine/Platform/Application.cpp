/*
 * Chooses at call time: whichever handler is installed gets the link, otherwise the log.
 */
#include "engine/Platform/Application.h"

#include "engine/Core/Log.h"

namespace Engine {

void Application::OpenURL(const std::string& url) {
    if (_urlHandler) {
        _urlHandler(url);
    } else {
        Log::Info("Open link: {}", url);
    }
}

}  // namespace Engine
