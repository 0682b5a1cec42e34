#include "platform/web/WebPage.h"

#include <emscripten/emscripten.h>

namespace Platform {
namespace {

EM_JS(bool, CoarsePrimaryPointer, (), { return window.matchMedia('(pointer: coarse)').matches; });

EM_JS(void, ShowPageMessage, (const char* text), {
    const message = document.getElementById('message');
    message.textContent = UTF8ToString(text);
    message.hidden = false;
});

}  // namespace

bool WebPage::PrimaryPointerIsCoarse() {
    return CoarsePrimaryPointer();
}

void WebPage::ShowMessage(const std::string& text) {
    ShowPageMessage(text.c_str());
}

}  // namespace Platform
