#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Scene/Component.h"

namespace Engine {

// Position, rotation and scale of a scene object, and its place in the hierarchy. Every scene object
// has exactly one, as its first component. A transform owns its children's objects.
//
// Axes: +X right, +Y up, +Z forward (left-handed), as the game's maps are authored.
class Transform : public Component {
  public:
    Transform() = default;
    std::string_view TypeName() const override { return "Transform"; }
    // Local position, rotation and scale. Templates may give the rotation as "euler" angles in degrees
    // instead of a "rotation" quaternion.
    void Fields(FieldVisitor& visitor) override;

    glm::vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(glm::vec3 position);
    glm::quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(glm::quat rotation);
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(glm::vec3 scale);
    // Sets the three local values as given, the rotation taken as it is (already of unit length): a
    // copy takes its source's placement in one step.
    void SetLocalPlacement(glm::vec3 position, glm::quat rotation, glm::vec3 scale);
    // The rotation a template's "rotation" field becomes: normalised, or none when it has no length.
    static glm::quat ReadRotation(glm::quat rotation);
    glm::vec3 LocalEulerAngles() const;  // degrees
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 Position() const;
    void SetPosition(glm::vec3 position);
    glm::quat Rotation() const;
    void SetRotation(glm::quat rotation);
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    // Turns the forward axis towards a point in world space, keeping `worldUp` as up where possible.
    void LookAt(glm::vec3 worldTarget, glm::vec3 worldUp = {0.0f, 1.0f, 0.0f});

    const glm::mat4& LocalToWorldMatrix() const;
    // Changes whenever the world matrix may have changed (its recomputation counts up), so that what
    // is derived from it (a collider's volume) is made again only for transforms that moved.
    std::uint64_t WorldVersion() const {
        LocalToWorldMatrix();
        return _worldVersion;
    }
    // The inverse of LocalToWorldMatrix, kept until the world matrix changes: placing a child in
    // world space (a walking unit under its map) needs it on every move.
    const glm::mat4& WorldToLocalMatrix() const;
    // Watched transforms (those of the map's still colliders) count WatchedMoves up whenever their world
    // matrix may have changed, so that what is kept of them is made again only after one moved.
    void WatchMoves(bool watch) { _moveWatchers += watch ? 1 : -1; }
    static std::uint64_t WatchedMoves();
    glm::vec3 TransformPoint(glm::vec3 localPoint) const;
    glm::vec3 InverseTransformPoint(glm::vec3 worldPoint) const;

    Transform* Parent() const { return _parent; }
    // Moves the object under `parent` (nullptr: the scene root), as the last child. With
    // `worldPositionStays` the object keeps its place in the world; otherwise it keeps its local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform& GetChild(int index) const;
    // The direct child with this name, or a path of names separated by '/'; nullptr when absent.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    bool IsChildOf(const Transform& ancestor) const;

  protected:
    // Local values changed: this transform and all below it must recompute their world matrix.
    void MarkWorldDirty();

  private:
    friend class GameObject;
    friend class Scene;

    bool ReceivesFrameCallbacks() const override { return false; }

    std::vector<std::unique_ptr<GameObject>>& Siblings() const;

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};

    Transform* _parent = nullptr;
    int _moveWatchers = 0;
    std::vector<std::unique_ptr<GameObject>> _children;

    mutable glm::mat4 _localToWorld{1.0f};
    mutable bool _worldDirty = true;
    mutable std::uint64_t _worldVersion = 0;
    mutable glm::mat4 _worldToLocal{1.0f};
    mutable std::uint64_t _worldToLocalVersion = 0;  // the _worldVersion _worldToLocal inverts
};

}  // namespace Engine
