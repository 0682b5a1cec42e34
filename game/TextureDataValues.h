#pragma once

#include <string>

#include "engine/Core/Ref.h"
#include "engine/Render/Sprite.h"

namespace Game {

// A row of the sprite registry: the key the game asks for and the sprite it stands for, written as
// every asset reference is: {"Key": "On", "Value": {"asset": "Sprites/On"}}. GameResources loads the
// sprite once the rows are read, so that a sprite that is missing can be reported with its key.
struct TextureDataValues {
    std::string Key;
    Engine::Ref<Engine::Sprite> Value;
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
