/*
 * Mirrors the page's visibility into Engine::Application, and passes questions and messages to the
 * page through small JavaScript functions. The constructor takes the present state once and then
 * registers a browser callback, which sets the background flag before it runs the function given
 * for hiding.
 */
#include "platform/web/WebPage.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/Platform/Application.h"

namespace Platform {
namespace {

EM_BOOL OnVisibilityChange(int /*eventType*/, const EmscriptenVisibilityChangeEvent* event, void* onHidden) {
    const bool hidden = event->hidden != EM_FALSE;
    Engine::Application::SetInBackground(hidden);
    const auto& callback = *static_cast<const std::function<void()>*>(onHidden);
    if (hidden && callback) {
        callback();
    }
    return EM_FALSE;
}

EM_JS(bool, CoarsePrimaryPointer, (), { return window.matchMedia('(pointer: coarse)').matches; });

EM_JS(void, ShowPageMessage, (const char* text), {
    const message = document.getElementById('message');
    message.textContent = UTF8ToString(text);
    message.hidden = false;
});

}  // namespace

WebPage::WebPage(std::function<void()> onHidden) : _onHidden(std::move(onHidden)) {
    // The callback reports changes only, so a page that opens already hidden is caught here.
    EmscriptenVisibilityChangeEvent status;
    if (emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS) {
        Engine::Application::SetInBackground(status.hidden != EM_FALSE);
    }
    // The browser keeps the address of _onHidden, so the member must outlive the registration,
    // which the destructor ends.
    emscripten_set_visibilitychange_callback(&_onHidden, EM_FALSE, &OnVisibilityChange);
}

WebPage::~WebPage() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
}

bool WebPage::PrimaryPointerIsCoarse() {
    return CoarsePrimaryPointer();
}

void WebPage::ShowMessage(const std::string& text) {
    ShowPageMessage(text.c_str());
}

}  // namespace Platform
