#pragma once

#include "engine/Core/Ref.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Render/Animation.h"
#include "korvel/View/ViewWithModel.h"

namespace Game::Model::Unit {
class UnitModel;
}

namespace Game::View {

// A walker on the map, taken from the pool: its body (turned to face where it walks), its shake
// animation, and the body marker that makes its trigger (layer 14) report what it touches.
class UnitView : public Korvel::View::ViewWithModel<Model::Unit::UnitModel> {
  public:
    std::string_view TypeName() const override { return "UnitView"; }
    // "_model", "_animation", "_rigidbody".
    void Fields(Engine::FieldVisitor& visitor) override;

    // Turns the body to look at the target's position.
    void LookAt(const Engine::Transform& target);
    void Shake();

    Engine::Transform* FBX() const { return _model.Get(); }
    Engine::Rigidbody* Rigidbody() const { return _rigidbody.Get(); }

    void OnTriggerEnter(Engine::Collider& other) override;

  private:
    Engine::Ref<Engine::Transform> _model;
    Engine::Ref<Engine::Animation> _animation;
    Engine::Ref<Engine::Rigidbody> _rigidbody;
};

}  // namespace Game::View
