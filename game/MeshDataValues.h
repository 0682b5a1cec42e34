#pragma once

#include <string>

#include "engine/Core/Ref.h"
#include "engine/Render/Mesh.h"

namespace Game {

// A row of the mesh registry: the key the game asks for and the mesh it stands for, written as
// every asset reference is: {"Key": "Arrow", "Value": {"asset": "Meshes/Arrow"}}. GameResources loads the
// mesh once the rows are read, so that a mesh that is missing can be reported with its key.
struct MeshDataValues {
    std::string Key;
    Engine::Ref<Engine::Mesh> Value;
    // Where Value comes from, as written in the asset.
    std::string ValuePath;

    template <class V>
    void Fields(V& v) {
        v("Key", Key);
        if (v.BeginObject("Value")) {
            v("asset", ValuePath);
            v.EndObject();
        }
    }
};

}  // namespace Game
