#include "game/View/Road/RoadView.h"

#include <vector>

#include "engine/Resources/Resources.h"
#include "engine/Scene/GameObject.h"
#include "game/Balance/GameBalance.h"

namespace Game::View::Road {

void RoadView::Init() {
    _meshRenderer = GetGameObject().GetComponent<Engine::MeshRenderer>();
    _boxCollider = GetGameObject().GetComponent<Engine::BoxCollider>();
    BaseView::Init();
}

void RoadView::ChangeMaterial() {
    if (Engine::MeshRenderer* renderer = _meshRenderer.Get()) {
        const Balance::GameBalance* balance = Balance::GameBalance::Instance();
        Engine::Material* active = nullptr;
        if (balance != nullptr && !balance->ActiveRoad.empty()) {
            active = Engine::Resources::Load<Engine::Material>(balance->ActiveRoad);
        }
        std::vector<Engine::Ref<Engine::Material>> materials;
        materials.emplace_back(renderer->MainMaterial());
        materials.emplace_back(active);
        renderer->SetMaterials(std::move(materials));
    }
    if (Engine::BoxCollider* trigger = _boxCollider.Get()) {
        trigger->SetEnabled(false);
    }
}

}  // namespace Game::View::Road
