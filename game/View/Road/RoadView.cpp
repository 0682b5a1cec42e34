/*
 * Caches the tile's renderer and collider in Init, then uses them in ChangeMaterial to change the
 * tile's look and switch its trigger off. Init must come first: until then both references are
 * empty and ChangeMaterial does nothing.
 */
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
    BaseView::Init();
}

void RoadView::ChangeMaterial() {
    if (Engine::MeshRenderer* renderer = _meshRenderer.Get()) {
        const Balance::GameBalance* balance = Balance::GameBalance::Instance();
        Engine::Material* active = nullptr;
        if (balance != nullptr && !balance->ActiveRoad.empty()) {
            active = Engine::Resources::Load<Engine::Material>(balance->ActiveRoad);
        }
        // The tile's own material stays first, so these two entries fit the room for 2 reserved in
        // Init.
        renderer->SetMaterials({renderer->MainMaterial(), active});
    }
    // Handled apart from the renderer, so a tile without one still switches its trigger off.
    if (Engine::BoxCollider* trigger = _boxCollider.Get()) {
        trigger->SetEnabled(false);
    }
}

}  // namespace Game::View::Road
