/*
 * The first renderer becomes active; its destruction leaves none until another is constructed.
 */
#include "engine/Render/Renderer.h"

namespace Engine {

Renderer::Renderer() {
    if (_active == nullptr) {
        _active = this;
    }
}

Renderer::~Renderer() {
    if (_active == this) {
        _active = nullptr;
    }
}

}  // namespace Engine
