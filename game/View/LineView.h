#pragma once

#include <glm/vec3.hpp>

#include "engine/Core/Ref.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshRenderer.h"
#include "korvel/View/ViewWithModel.h"

namespace Game::Model::Line {
class LineModel;
}

namespace Game::View {

// A line on the map, taken from the pool: a flat band laid on the floor from its source house
// towards a point, stretched along its forward axis. Its trigger (with the body that makes it report
// static houses and borders) tells the model what the band crosses; the band's look shows whether
// the line is valid.
// Dormant: registered and pooled, but no line is ever drawn in the game (see LineContainer).
class LineView : public Korvel::View::ViewWithModel<Model::Line::LineModel> {
  public:
    std::string_view TypeName() const override { return "LineView"; }
    // "_meshRenderer", "_ableMaterial", "_disableMaterial".
    void Fields(Engine::FieldVisitor& visitor) override;

    // Where the band starts: the world position of its source house (its own position while it has
    // no source house).
    glm::vec3 StartPosition() const;
    // Stretches the band from its start to `position`, never below the floor (y 0): its middle
    // halfway, its length the distance, turned about the vertical axis only.
    void ResizeToPosition(glm::vec3 position);
    // The look of a valid or an invalid line, by the model's Able.
    void ChangeMesh();

    // The point the band was last stretched to, as it was asked for.
    glm::vec3 EndPosition() const { return _endPosition; }
    Engine::MeshRenderer* MeshRenderer() const { return _meshRenderer.Get(); }

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

  private:
    Engine::Ref<Engine::MeshRenderer> _meshRenderer;
    Engine::Ref<Engine::Material> _ableMaterial;
    Engine::Ref<Engine::Material> _disableMaterial;
    glm::vec3 _endPosition{0.0f};
};

}  // namespace Game::View
