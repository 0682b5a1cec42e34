// Settings assets and templates as the resource store reads them from the assets folder. The first
// byte picks the type the game asks for; the rest is the file. The file sits in a folder beside the
// project's own assets, so that the materials, meshes and templates it names are there to be found.
// A template that loads is copied into the scene and taken down again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <typeinfo>

#include "engine/Platform/Application.h"
#include "engine/Render/AnimationClip.h"
#include "engine/Render/Material.h"
#include "engine/Render/Mesh.h"
#include "engine/Resources/Resources.h"
#include "engine/Resources/Template.h"
#include "engine/Scene/Scene.h"
#include "engine/Serialization/Instantiate.h"
#include "fuzz/FuzzSupport.h"
#include "game/Balance/GameBalance.h"
#include "game/Balance/GameHouses.h"
#include "game/GameResources.h"
#include "game/Tools/LocalizationsContainer.h"
#include "korvel/Prefabs.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kAssetName = "FuzzedAsset";

const std::type_info* const kWanted[] = {
    &typeid(Engine::Template),          &typeid(Game::Balance::GameBalance),
    &typeid(Game::Balance::GameHouses), &typeid(Game::GameResources),
    &typeid(Korvel::Prefabs),           &typeid(Game::Tools::LocalizationsContainer),
    &typeid(Engine::Material),          &typeid(Engine::Mesh),
    &typeid(Engine::AnimationClip),
};

fs::path g_folder;

void RemoveFolder() {
    std::error_code ignored;
    fs::remove_all(g_folder, ignored);
}

// A folder that holds links to everything in the project's assets, and the fuzzed file.
const fs::path& Folder() {
    if (g_folder.empty()) {
        std::string name = (fs::temp_directory_path() / "lamplight-fuzz-assets-XXXXXX").string();
        Fuzz::Require(mkdtemp(name.data()) != nullptr, "a temporary assets folder can be made");
        g_folder = name;
        for (const auto& entry : fs::directory_iterator(LAMPLIGHT_ASSETS_DIR)) {
            fs::create_symlink(entry.path(), g_folder / entry.path().filename());
        }
        std::atexit(RemoveFolder);
        Engine::Application::SetAssetsPath(g_folder.string());
    }
    return g_folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    Fuzz::Prepare();
    const fs::path& folder = Folder();
    const std::type_info& wanted = *kWanted[data[0] % std::size(kWanted)];
    {
        // A new file each time: rewriting one in place makes some file systems flush it to disk.
        const fs::path path = folder / (std::string(kAssetName) + ".json");
        std::error_code ignored;
        fs::remove(path, ignored);
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    std::string error;
    Engine::Object* asset = Engine::Resources::LoadAsset(kAssetName, wanted, error);
    Fuzz::Require(asset != nullptr || !error.empty(), "a refused asset says why");
    if (auto* pattern = dynamic_cast<Engine::Template*>(asset);
        pattern != nullptr && pattern->Root() != nullptr) {
        Engine::Instantiate(*pattern->Root(), nullptr);
        Engine::Scene::Active().Clear();
    }
    Engine::Resources::UnloadAll();
    return 0;
}
