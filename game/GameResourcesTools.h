#pragma once

#include <string_view>

#include "engine/Core/EnumInfo.h"
#include "game/GameResources.h"

namespace Game {

// The sprite and mesh registry without reaching for its instance: GameResourcesTools::GetSprite("On").
// Each call loads the registry first if needed; while the asset is missing (reported by the resource
// store) they give nullptr.
class GameResourcesTools {
  public:
    static Engine::Sprite* GetSprite(std::string_view key) {
        const GameResources* resources = GameResources::Instance();
        return resources != nullptr ? resources->GetSprite(key) : nullptr;
    }
    template <Engine::ReflectedEnum T>
    static Engine::Sprite* GetSprite(T type) {
        const GameResources* resources = GameResources::Instance();
        return resources != nullptr ? resources->GetSprite(type) : nullptr;
    }

    static Engine::Mesh* GetMesh(std::string_view key) {
        const GameResources* resources = GameResources::Instance();
        return resources != nullptr ? resources->GetMesh(key) : nullptr;
    }
    template <Engine::ReflectedEnum T>
    static Engine::Mesh* GetMesh(T type) {
        const GameResources* resources = GameResources::Instance();
        return resources != nullptr ? resources->GetMesh(type) : nullptr;
    }
};

}  // namespace Game
