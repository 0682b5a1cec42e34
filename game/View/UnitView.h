#pragma once

#include "engine/Core/Ref.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Render/Animation.h"
#include "korvel/View/ViewWithModel.h"

namespace Game::Model::Unit {
class UnitModel;
}

namespace Game::View {

// A walker on the map, taken from the pool: a lamplighter whose body turns to face where it walks,
// its shake animation, the star shown over its path's leader, and the body marker that makes its
// trigger (layer 14) report what it touches.
class UnitView : public Korvel::View::ViewWithModel<Model::Unit::UnitModel> {
  public:
    std::string_view TypeName() const override { return "UnitView"; }
    // "_model", "_animation", "_rigidbody", "_leaderMark".
    void Fields(Engine::FieldVisitor& visitor) override;

    // Turns the body to look at the target's position.
    void LookAt(const Engine::Transform& target);
    void Shake();
    // Shows the star over the walker when it leads its path; a pooled walker may have led before.
    void ShowLeader(bool leads);
    bool ShowsLeader() const;

    Engine::Transform* FBX() const { return _model.Get(); }
    Engine::Rigidbody* Rigidbody() const { return _rigidbody.Get(); }

    void OnTriggerEnter(Engine::Collider& other) override;

  private:
    Engine::Ref<Engine::Transform> _model;
    Engine::Ref<Engine::Animation> _animation;
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<Engine::Transform> _leaderMark;
};

}  // namespace Game::View
