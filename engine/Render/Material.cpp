/*
 * Loads a material's look and repairs its blend mode after reading.
 */
#include "engine/Render/Material.h"

#include "engine/Core/Log.h"
#include "engine/Serialization/FieldVisitor.h"

namespace Engine {

void Material::Fields(FieldVisitor& visitor) {
    Asset::Fields(visitor);
    visitor("_color", _color);
    visitor("_texture", _texture);
    visitor("_blendMode", _blendMode);
    visitor("_emission", _emission);
    visitor("_renderQueue", _renderQueue);
}

void Material::OnAfterDeserialize() {
    // Compared as a number because the enum can hold values without an enumerator. The range test
    // relies on Opaque being the lowest mode and Additive the highest, without gaps.
    const auto mode = static_cast<int32_t>(_blendMode);
    if (mode < static_cast<int32_t>(BlendMode::Opaque) || mode > static_cast<int32_t>(BlendMode::Additive)) {
        Log::Error(
            "Material '{}': blend mode {} is not 0 (opaque), 1 (transparent) or 2 (additive); drawn opaque",
            Path(), mode);
        _blendMode = BlendMode::Opaque;
    }
}

}  // namespace Engine
