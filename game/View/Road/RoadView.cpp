#include "game/View/Road/RoadView.h"

#include "engine/Resources/Resources.h"
#include "engine/Scene/GameObject.h"
#include "game/Balance/GameBalance.h"

namespace Game::View::Road {

void RoadView::Init() {
    _meshRenderer = GetGameObject().GetComponent<Engine::MeshRenderer>();
    _boxCollider = GetGameObject().GetComponent<Engine::BoxCollider>();
    if (Engine::MeshRenderer* renderer = _meshRenderer.Get()) {
        // Room for the active road laid over the tile's own look, so crossing it allocates nothing.
        renderer->ReserveMaterials(2);
    }
    // The active road is loaded with the map, so the first unit to light a road reads no file.
    const Balance::GameBalance* balance = Balance::GameBalance::Instance();
    _activeMaterial = balance != nullptr && !balance->ActiveRoad.empty()
                          ? Engine::Resources::Load<Engine::Material>(balance->ActiveRoad)
                          : nullptr;
    BaseView::Init();
}

void RoadView::ChangeMaterial() {
    if (Engine::MeshRenderer* renderer = _meshRenderer.Get()) {
        renderer->SetMaterials({renderer->MainMaterial(), _activeMaterial});
    }
    if (Engine::BoxCollider* trigger = _boxCollider.Get()) {
        trigger->SetEnabled(false);
    }
}

}  // namespace Game::View::Road
