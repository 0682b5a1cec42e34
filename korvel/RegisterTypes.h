#pragma once

namespace Korvel {

// Makes the framework's component and asset types known to templates and the resource store. Called
// once at start-up, after the engine's own types and before the game's.
void RegisterTypes();

}  // namespace Korvel
