/*
 * Resolves keys to sprites and meshes. All loading happens in one pass after the asset's fields
 * are read; a lookup later only searches the rows, so a failed load is logged there and not at
 * each request. The answer falls back in a fixed order: the row's value, the authored placeholder,
 * then the built-in one made in the constructor.
 */
#include "game/GameResources.h"

#include <array>
#include <string>
#include <typeinfo>

#include "engine/Resources/Resources.h"
#include "engine/Serialization/FieldVisitor.h"

namespace Game {
namespace {

// 8 × 8 pixels in 4 × 4 squares of magenta and white, drawn without smoothing: a picture no real art
// looks like, and opaque, so the gap is never invisible.
std::unique_ptr<Engine::Sprite> MakeCheckerSprite() {
    constexpr int kSize = 8;
    constexpr int kSquare = 4;
    auto texture = Engine::Texture::Create(kSize, kSize, Engine::Color::White());
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Integer division gives the square's column and row, and an even sum is magenta:
            // pixel (5, 2) gives 1 + 0 and stays white, (5, 6) gives 1 + 1 and is painted.
            if ((x / kSquare + y / kSquare) % 2 == 0) {
                texture->SetPixel(x, y, Engine::Color(1.0f, 0.0f, 1.0f));
            }
        }
    }
    texture->SetFilterMode(Engine::Texture::FilterMode::Point);
    texture->SetName("Placeholder");
    auto sprite = Engine::Sprite::Create(std::move(texture));
    sprite->SetName("Placeholder");
    return sprite;
}

// A cube of side 1 around the origin, its faces wound counter-clockwise seen from outside.
std::unique_ptr<Engine::Mesh> MakeCubeMesh() {
    std::vector<glm::vec3> vertices;
    for (int i = 0; i < 8; ++i) {
        // The bits of the index choose the corner: bit 0 is x, bit 1 is y, bit 2 is z, so vertex 5
        // (binary 101) is (0.5, -0.5, 0.5). The triangle list below relies on this numbering.
        vertices.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    }
    std::vector<std::int32_t> triangles = {
        0, 2, 3, 0, 3, 1,  // back (z -)
        4, 5, 7, 4, 7, 6,  // front (z +)
        0, 4, 6, 0, 6, 2,  // left (x -)
        1, 3, 7, 1, 7, 5,  // right (x +)
        0, 1, 5, 0, 5, 4,  // bottom (y -)
        2, 6, 7, 2, 7, 3,  // top (y +)
    };
    auto mesh = Engine::Mesh::Create(std::move(vertices), std::move(triangles));
    mesh->SetName("Placeholder");
    return mesh;
}

// Loads what a row names; nullptr with one error naming the row's key when it cannot.
template <class T>
T* LoadRowValue(const std::string& key, const std::string& path, std::string_view kind,
                const std::string& registryPath) {
    std::string error;
    Engine::Object* loaded = nullptr;
    if (path.empty()) {
        error = "the row names none";
    } else if (path == registryPath) {
        error = "the row names the registry itself";  // loading it would never end
    } else {
        loaded = Engine::Resources::LoadAsset(path, typeid(T), error);
    }
    // A null stays null through the cast, so the next check tells an asset of the wrong kind from
    // one that did not load and keeps the loader's own error text for the latter.
    T* typed = dynamic_cast<T*>(loaded);
    if (loaded != nullptr && typed == nullptr) {
        error = fmt::format("'{}' is no {}", path, kind);
    }
    if (typed == nullptr) {
        Engine::Log::Error(
            "GameResources: the {} for the key \"{}\" did not load ({}); the key shows the "
            "placeholder",
            kind, key, error);
    }
    return typed;
}

// Searches from the front, so the first of several rows with the same key wins. The result points
// into the vector and holds only while the rows are not changed.
template <class Row>
const Row* FindRow(const std::vector<Row>& rows, std::string_view key) {
    for (const Row& row : rows) {
        if (row.Key == key) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

// Both built-in placeholders are made up front, so they exist before any field is read and the
// fallback has something to give even if every row fails.
GameResources::GameResources()
    : _builtInPlaceholder(MakeCheckerSprite()), _builtInMeshPlaceHolder(MakeCubeMesh()) {}

void GameResources::Fields(Engine::FieldVisitor& v) {
    v("_spritesData", _spritesData);
    v("_placeholder", _placeholder);
    v("_meshData", _meshData);
    v("_meshPlaceHolder", _meshPlaceHolder);
}

void GameResources::OnAfterDeserialize() {
    for (TextureDataValues& row : _spritesData) {
        row.Value = LoadRowValue<Engine::Sprite>(row.Key, row.ValuePath, "sprite", Path());
    }
    for (MeshDataValues& row : _meshData) {
        row.Value = LoadRowValue<Engine::Mesh>(row.Key, row.ValuePath, "mesh", Path());
    }
}

Engine::Sprite* GameResources::GetSprite(std::string_view key) const {
    const TextureDataValues* row = FindRow(_spritesData, key);
    // A row found without a loaded value is treated like a missing row; a later row with the same
    // key is not tried.
    return row != nullptr && row->Value ? row->Value.Get() : Placeholder();
}

Engine::Mesh* GameResources::GetMesh(std::string_view key) const {
    const MeshDataValues* row = FindRow(_meshData, key);
    return row != nullptr && row->Value ? row->Value.Get() : MeshPlaceHolder();
}

Engine::Sprite* GameResources::Placeholder() const {
    return _placeholder ? _placeholder.Get() : _builtInPlaceholder.get();
}

Engine::Mesh* GameResources::MeshPlaceHolder() const {
    return _meshPlaceHolder ? _meshPlaceHolder.Get() : _builtInMeshPlaceHolder.get();
}

}  // namespace Game
