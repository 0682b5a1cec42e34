#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Render/Material.h"
#include "engine/Render/Mesh.h"
#include "engine/Scene/Component.h"

namespace Engine {

// Draws a mesh where its object is, with a list of materials: material i paints submesh i. A
// renderer with more materials than its mesh has submeshes paints the last submesh again with each
// extra material, over the earlier ones — how a road tile keeps its own look and gets the active
// overlay laid on top of it. Materials are shared assets: setting one changes what this renderer
// uses, never the material itself.
//
// A renderer draws while it is enabled on an active object.
class MeshRenderer final : public Component {
  public:
    MeshRenderer() = default;
    std::string_view TypeName() const override { return "MeshRenderer"; }
    // "_mesh", "_materials".
    void Fields(FieldVisitor& visitor) override;

    Mesh* GetMesh() const { return _mesh.Get(); }
    void SetMesh(Mesh* mesh) { _mesh = mesh; }

    const std::vector<Ref<Material>>& Materials() const { return _materials; }
    void SetMaterials(std::vector<Ref<Material>> materials) { _materials = std::move(materials); }
    // Replaces the list in place: within the reserved room this allocates nothing, so a tile can
    // change its look in the middle of play.
    void SetMaterials(std::initializer_list<Material*> materials);
    // Makes room for `count` materials, so that later changes up to that many do not allocate.
    void ReserveMaterials(int count) { _materials.reserve(static_cast<size_t>(count)); }
    int MaterialCount() const { return static_cast<int>(_materials.size()); }
    // The first material (nullptr when there is none).
    Material* MainMaterial() const;
    // Sets the first material, adding a slot when the list is empty.
    void SetMainMaterial(Material* material);
    // Replaces slot `index`; a slot outside the list logs an error and changes nothing.
    void SetMaterial(int index, Material* material);

    // The renderers that draw now (in no particular order).
    static const std::vector<MeshRenderer*>& Enabled();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool ReceivesFrameCallbacks() const override { return false; }
    static std::vector<MeshRenderer*>& EnabledList();

    Ref<Mesh> _mesh;
    std::vector<Ref<Material>> _materials;
    int _enabledIndex = -1;  // place in EnabledList while enabled
};

}  // namespace Engine
