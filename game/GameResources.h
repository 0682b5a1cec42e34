#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/Core/EnumInfo.h"
#include "engine/Core/Log.h"
#include "engine/Core/Ref.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/Sprite.h"
#include "game/MeshDataValues.h"
#include "game/TextureDataValues.h"
#include "korvel/Tools/SingletonSettingsAsset.h"

namespace Game {

// The pictures and shapes the code asks for by name ("On", "star", "IconSoft"), from the settings
// asset "GameResources":
//
//     {"$type": "GameResources",
//      "_spritesData": [{"Key": "On", "Value": {"asset": "Sprites/On"}}, ...],
//      "_placeholder": null,
//      "_meshData": [],
//      "_meshPlaceHolder": null}
//
// A key without a row gives the placeholder; so does a row whose sprite or mesh did not load, which
// is reported once, with its key, when the asset loads. Without an authored placeholder the game
// uses its own: a magenta and white checker, and a unit cube, so a missing picture is plain to see.
class GameResources final : public Korvel::Tools::SingletonSettingsAsset<GameResources> {
  public:
    GameResources();

    std::string_view TypeName() const override { return "GameResources"; }
    void Fields(Engine::FieldVisitor& v) override;
    // Loads the sprites and meshes the rows name.
    void OnAfterDeserialize() override;

    // The sprite of the first row whose key is exactly `key` (case counts), else the placeholder.
    Engine::Sprite* GetSprite(std::string_view key) const;
    // The same for the enum value's name ("Soft"), written to the debug log first.
    template <Engine::ReflectedEnum T>
    Engine::Sprite* GetSprite(T type) const {
        const std::string key = Engine::EnumToString(type);
        Engine::Log::Debug("{}", key);
        return GetSprite(std::string_view(key));
    }

    // The mesh of the first row whose key is exactly `key`, else the mesh placeholder.
    Engine::Mesh* GetMesh(std::string_view key) const;
    template <Engine::ReflectedEnum T>
    Engine::Mesh* GetMesh(T type) const {
        return GetMesh(std::string_view(Engine::EnumToString(type)));
    }

    Engine::Sprite* Placeholder() const;
    Engine::Mesh* MeshPlaceHolder() const;

  private:
    std::vector<TextureDataValues> _spritesData;
    Engine::Ref<Engine::Sprite> _placeholder;
    std::vector<MeshDataValues> _meshData;
    Engine::Ref<Engine::Mesh> _meshPlaceHolder;

    // Stand in for the authored placeholders when there are none.
    std::unique_ptr<Engine::Sprite> _builtInPlaceholder;
    std::unique_ptr<Engine::Mesh> _builtInMeshPlaceHolder;
};

}  // namespace Game
