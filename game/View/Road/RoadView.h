#pragma once

#include "engine/Core/Ref.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Render/MeshRenderer.h"
#include "korvel/View/BaseView.h"

namespace Game::View::Road {

// A road tile of the map. The first unit to cross it lays the active road over it; after that its
// trigger is off, so it changes once.
class RoadView : public Korvel::View::BaseView {
  public:
    std::string_view TypeName() const override { return "RoadView"; }

    // Finds the tile's renderer and trigger on its own object.
    void Init() override;
    // Keeps the tile's own material and lays the balance's active road over it.
    void ChangeMaterial();

    Engine::MeshRenderer* MeshRenderer() const { return _meshRenderer.Get(); }
    Engine::BoxCollider* BoxCollider() const { return _boxCollider.Get(); }

  private:
    Engine::Ref<Engine::MeshRenderer> _meshRenderer;
    Engine::Ref<Engine::BoxCollider> _boxCollider;
    Engine::Material* _activeMaterial = nullptr;  // held by the resources, which outlive the map
};

}  // namespace Game::View::Road
