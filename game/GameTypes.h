#pragma once

namespace Game {

// Makes every component and asset type of the game (and of the layers below) known to templates and
// the resource store. Safe to call more than once.
void RegisterTypes();

}  // namespace Game
