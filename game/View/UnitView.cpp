/*
 * Applies a unit's visual changes to the scene parts bound in Fields, and hands its trigger
 * contacts to the model. Each part is optional: a call whose part is unset does nothing.
 */
#include "game/View/UnitView.h"

#include "engine/Serialization/FieldVisitor.h"
#include "game/Model/Unit/UnitModel.h"

namespace Game::View {

void UnitView::Fields(Engine::FieldVisitor& visitor) {
    ViewWithModel::Fields(visitor);
    visitor("_model", _model);
    visitor("_animation", _animation);
    visitor("_rigidbody", _rigidbody);
    visitor("_leaderMark", _leaderMark);
}

// Turns the transform in _model, which is the visible body and not the unit model that Model()
// returns.
void UnitView::LookAt(const Engine::Transform& target) {
    if (Engine::Transform* body = _model.Get()) {
        body->LookAt(target.Position());
    }
}

void UnitView::Shake() {
    if (Engine::Animation* animation = _animation.Get()) {
        animation->Play();
    }
}

void UnitView::ShowLeader(bool leads) {
    if (Engine::Transform* mark = _leaderMark.Get()) {
        mark->GetGameObject().SetActive(leads);
    }
}

// ActiveInHierarchy also depends on the parents, so a mark switched on under an inactive object
// still reads as false.
bool UnitView::ShowsLeader() const {
    const Engine::Transform* mark = _leaderMark.Get();
    return mark != nullptr && mark->GetGameObject().ActiveInHierarchy();
}

void UnitView::OnTriggerEnter(Engine::Collider& other) {
    // Held for the call: the unit may be taken off the map by what it touched.
    if (const std::shared_ptr<Model::Unit::UnitModel> model = Model()) {
        model->OnTriggerEnter(other);
    }
}

}  // namespace Game::View
