/*
 * Lays a band from its source house to a requested point and shows the line's validity by its
 * material. The model supplies the source house and the Able state, while trigger contacts are
 * passed back to it for a decision. ResizeToPosition and ChangeMesh are independent, so moving the
 * band does not refresh its material.
 */
#include "game/View/LineView.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Serialization/FieldVisitor.h"
#include "game/Model/Line/LineModel.h"
#include "game/View/HouseView.h"

namespace Game::View {

void LineView::Fields(Engine::FieldVisitor& visitor) {
    ViewWithModel::Fields(visitor);
    visitor("_meshRenderer", _meshRenderer);
    visitor("_ableMaterial", _ableMaterial);
    visitor("_disableMaterial", _disableMaterial);
}

glm::vec3 LineView::StartPosition() const {
    const std::shared_ptr<Model::Line::LineModel> model = Model();
    const HouseView* house = model != nullptr ? model->CurrentHouse() : nullptr;
    return house != nullptr ? house->GetTransform().Position() : GetTransform().Position();
}

void LineView::ResizeToPosition(glm::vec3 position) {
    _endPosition = position;
    // Only the laid end is clamped: a request at y -0.4 is drawn to y 0, while _endPosition keeps
    // -0.4.
    const glm::vec3 end(position.x, std::max(position.y, 0.0f), position.z);
    // Read before the band moves, because without a source house this is the band's own position.
    const glm::vec3 start = StartPosition();
    const glm::vec3 offset = end - start;
    Engine::Transform& band = GetTransform();
    // The distance goes straight into the z scale: from (0, 0, 0) to (3, 0, 4) it is 5, with the
    // middle at (1.5, 0, 2).
    band.SetLocalScale({1.0f, 1.0f, glm::length(offset)});
    band.SetPosition(start + offset * 0.5f);
    // Flat on the floor: only the turn about the vertical axis, whatever the heights of the ends.
    if (offset.x != 0.0f || offset.z != 0.0f) {
        // The angle is measured from +z towards +x, so an offset along +x gives a quarter turn. An
        // offset with no horizontal part has no heading, and the band keeps its last turn.
        const float yaw = std::atan2(offset.x, offset.z);
        band.SetRotation(glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
    }
}

void LineView::ChangeMesh() {
    Engine::MeshRenderer* renderer = _meshRenderer.Get();
    const std::shared_ptr<Model::Line::LineModel> model = Model();
    if (renderer == nullptr || model == nullptr) {
        return;
    }
    renderer->SetMainMaterial(model->Able() ? _ableMaterial.Get() : _disableMaterial.Get());
}

void LineView::OnTriggerEnter(Engine::Collider& other) {
    if (const std::shared_ptr<Model::Line::LineModel> model = Model()) {
        model->OnTriggerEnter(other);
    }
}

void LineView::OnTriggerExit(Engine::Collider& other) {
    if (const std::shared_ptr<Model::Line::LineModel> model = Model()) {
        model->OnTriggerExit(other);
    }
}

}  // namespace Game::View
