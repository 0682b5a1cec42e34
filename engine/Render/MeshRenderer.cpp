/*
 * Keeps the material list of a renderer and the shared list of renderers that are enabled.
 * OnEnable appends the renderer and OnDisable takes it out again, each keeping `_enabledIndex`
 * equal to the renderer's place in that list. Code that draws reads the list through Enabled,
 * while the setters only swap material references.
 */
#include "engine/Render/MeshRenderer.h"

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"

namespace Engine {

std::vector<MeshRenderer*>& MeshRenderer::EnabledList() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}

const std::vector<MeshRenderer*>& MeshRenderer::Enabled() {
    return EnabledList();
}

void MeshRenderer::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor("_mesh", _mesh);
    visitor("_materials", _materials);
}

void MeshRenderer::SetMaterials(std::initializer_list<Material*> materials) {
    _materials.assign(materials.begin(), materials.end());
}

Material* MeshRenderer::MainMaterial() const {
    return _materials.empty() ? nullptr : _materials.front().Get();
}

void MeshRenderer::SetMainMaterial(Material* material) {
    if (_materials.empty()) {
        _materials.emplace_back(material);
    } else {
        _materials.front() = material;
    }
}

void MeshRenderer::SetMaterial(int index, Material* material) {
    // Valid slots run from 0 to MaterialCount() - 1: with two materials, index 2 is refused rather
    // than appended.
    if (index < 0 || index >= MaterialCount()) {
        Log::Write(
            LogLevel::Error,
            fmt::format("Material slot {} does not exist on a renderer with {} materials; nothing changed",
                        index, MaterialCount()),
            &GetGameObject());
        return;
    }
    _materials[static_cast<size_t>(index)] = material;
}

void MeshRenderer::OnEnable() {
    _enabledIndex = static_cast<int>(EnabledList().size());
    EnabledList().push_back(this);
}

void MeshRenderer::OnDisable() {
    // Swapped out with the last one: a level's worth of units goes back to the pool in one frame.
    auto& list = EnabledList();
    MeshRenderer* last = list.back();
    list[static_cast<size_t>(_enabledIndex)] = last;
    last->_enabledIndex = _enabledIndex;
    list.pop_back();
    // Must come last: when this renderer is itself the last entry, the line that updates `last`
    // has just written its old index back.
    _enabledIndex = -1;
}

}  // namespace Engine
