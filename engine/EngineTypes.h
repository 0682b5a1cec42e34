#pragma once

namespace Engine {

// Makes the engine's component and asset types known to templates and the resource store.
// Safe to call more than once.
void RegisterEngineTypes();

}  // namespace Engine
