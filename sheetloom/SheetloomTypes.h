#pragma once

namespace Sheetloom {

// Makes the game's assets and the importer's own table list loadable.
void RegisterTypes();

}  // namespace Sheetloom
