/*
 * Keeps an object's local placement and its place in the hierarchy, and derives the world matrices
 * when they are asked for. A change to the placement marks the transform and everything below it
 * dirty; LocalToWorldMatrix then rebuilds from the topmost dirty ancestor down and raises a
 * version that tells WorldToLocalMatrix when to invert again. World setters convert into the
 * parent's space and store local values. Child lists own the objects, so SetParent and
 * SetSiblingIndex move ownership from place to place.
 */
#include "engine/Scene/Transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>
#include <limits>

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "engine/Serialization/FieldVisitor.h"

namespace Engine {
namespace {

// Counts changes from clean to dirty on watched transforms, not calls to setters: two moves with
// no world matrix read in between raise it once.
std::uint64_t g_watchedMoves = 0;

}  // namespace

void Transform::SetLocalPosition(glm::vec3 position) {
    _localPosition = position;
    MarkWorldDirty();
}

void Transform::SetLocalRotation(glm::quat rotation) {
    _localRotation = glm::normalize(rotation);
    MarkWorldDirty();
}

void Transform::SetLocalScale(glm::vec3 scale) {
    _localScale = scale;
    MarkWorldDirty();
}

// Marks dirty once for all three values. The rotation is stored as given, so the caller passes a
// unit quaternion, as Fields does through ReadRotation.
void Transform::SetLocalPlacement(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    _localPosition = position;
    _localRotation = rotation;
    _localScale = scale;
    MarkWorldDirty();
}

// A quaternion of almost no length has no direction to normalize, so it becomes the identity (w =
// 1).
glm::quat Transform::ReadRotation(glm::quat rotation) {
    return glm::length(rotation) > 1e-6f ? glm::normalize(rotation) : glm::quat(1, 0, 0, 0);
}

// Several angle triples describe one rotation, so the result may differ from what was set: (0,
// 120, 0) reads back as about 60 in y with half turns in x and z.
glm::vec3 Transform::LocalEulerAngles() const {
    return glm::degrees(glm::eulerAngles(_localRotation));
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    SetLocalRotation(glm::quat(glm::radians(degrees)));
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorldMatrix()[3]);
}

// Under a parent at (10, 0, 0) with scale 2, world (14, 0, 0) is stored as local (2, 0, 0).
void Transform::SetPosition(glm::vec3 position) {
    SetLocalPosition(_parent != nullptr ? _parent->InverseTransformPoint(position) : position);
}

glm::quat Transform::Rotation() const {
    return _parent != nullptr ? _parent->Rotation() * _localRotation : _localRotation;
}

// World rotation is parent * local, so the local part is the parent's inverse times the wanted
// rotation, in that order.
void Transform::SetRotation(glm::quat rotation) {
    SetLocalRotation(_parent != nullptr ? glm::inverse(_parent->Rotation()) * rotation : rotation);
}

// Multiplies axis by axis and ignores rotations in between. Under a parent scaled (2, 1, 1), a
// child turned 90 degrees about z still reports 2 in x, although its y axis is the one stretched.
glm::vec3 Transform::LossyScale() const {
    return _parent != nullptr ? _parent->LossyScale() * _localScale : _localScale;
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}

void Transform::LookAt(glm::vec3 worldTarget, glm::vec3 worldUp) {
    const glm::vec3 direction = worldTarget - Position();
    // A target at the transform's own position gives no direction, and normalizing it would yield
    // NaN; the rotation stays as it is.
    if (glm::length(direction) < 1e-6f) {
        return;
    }
    const glm::vec3 forward = glm::normalize(direction);
    glm::vec3 up = worldUp;
    // With parallel vectors the cross product is zero and gives no sideways axis. Looking straight
    // down with `worldUp` (0, 1, 0), forward.y is -1, so z serves as up.
    if (glm::length(glm::cross(up, forward)) < 1e-6f) {
        // Looking straight along `worldUp`: any perpendicular up will do.
        up = std::abs(forward.y) < 0.99f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
    }
    SetRotation(glm::quatLookAtLH(forward, up));
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (_worldDirty) {
        // Translation * rotation * scale, built directly: the rotation's columns scaled, then the
        // position (a moving unit recomputes this every frame).
        const glm::mat3 rotation = glm::toMat3(_localRotation);
        glm::mat4 local(1.0f);
        for (int axis = 0; axis < 3; ++axis) {
            local[axis] = glm::vec4(rotation[axis] * _localScale[axis], 0.0f);
        }
        local[3] = glm::vec4(_localPosition, 1.0f);
        // Asking the parent cleans the whole chain above first. This keeps the rule MarkWorldDirty
        // relies on, that no clean transform lies under a dirty one.
        _localToWorld = _parent != nullptr ? _parent->LocalToWorldMatrix() * local : local;
        _worldDirty = false;
        ++_worldVersion;
    }
    return _localToWorld;
}

const glm::mat4& Transform::WorldToLocalMatrix() const {
    // Versions start at 1 once a world matrix is made, so the first call always inverts.
    const glm::mat4& localToWorld = LocalToWorldMatrix();
    // The versions are compared after LocalToWorldMatrix has run, since that call may raise
    // _worldVersion; comparing earlier could return an outdated inverse.
    if (_worldToLocalVersion != _worldVersion) {
        _worldToLocal = glm::inverse(localToWorld);
        _worldToLocalVersion = _worldVersion;
    }
    return _worldToLocal;
}

glm::vec3 Transform::TransformPoint(glm::vec3 localPoint) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(localPoint, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 worldPoint) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(worldPoint, 1.0f));
}

std::uint64_t Transform::WatchedMoves() {
    return g_watchedMoves;
}

void Transform::MarkWorldDirty() {
    if (_worldDirty) {
        // Everything below is dirty already: a clean child under a dirty parent cannot exist.
        return;
    }
    _worldDirty = true;
    if (_moveWatchers > 0) {
        ++g_watchedMoves;
    }
    for (const auto& child : _children) {
        child->GetTransform().MarkWorldDirty();
    }
}

// A template's root has no parent either and gets the scene's roots here, though it is not among
// them. Code that looks for itself in the list tests _isDetachedRoot first.
std::vector<std::unique_ptr<GameObject>>& Transform::Siblings() const {
    return _parent != nullptr ? _parent->_children : Scene::Active()._roots;
}

void Transform::Fields(FieldVisitor& visitor) {
    glm::vec3 position = _localPosition;
    glm::quat rotation = _localRotation;
    glm::vec3 scale = _localScale;
    visitor("position", position);
    if (visitor.IsReading()) {
        // NaN marks angles that were not supplied: they are used only if all three come back as
        // numbers. "rotation" is visited afterwards, so a value read there replaces the one made
        // from the angles.
        glm::vec3 euler(std::numeric_limits<float>::quiet_NaN());
        visitor("euler", euler);
        if (!std::isnan(euler.x) && !std::isnan(euler.y) && !std::isnan(euler.z)) {
            rotation = glm::quat(glm::radians(euler));
        }
    }
    visitor("rotation", rotation);
    visitor("scale", scale);
    if (visitor.IsReading()) {
        SetLocalPlacement(position, ReadRotation(rotation), scale);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return;
    }
    if (_parent == nullptr && GetGameObject()._isDetachedRoot) {
        Log::Write(LogLevel::Error,
                   "An asset template's root cannot be moved into the scene; copy it instead",
                   &GetGameObject());
        return;
    }
    // A cycle would leave the walks up through the parents without an end. IsChildOf does not
    // count the transform itself, hence the separate test.
    if (parent != nullptr && (parent == this || parent->IsChildOf(*this))) {
        Log::Write(LogLevel::Error, "Cannot make an object a child of itself or of its own descendant",
                   &GetGameObject());
        return;
    }
    // World placement and activity are taken while the old parent is still in place; after the
    // move they can no longer be worked out.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();
    const bool wasActive = GetGameObject().ActiveInHierarchy();

    auto& oldSiblings = Siblings();
    auto it = std::find_if(oldSiblings.begin(), oldSiblings.end(),
                           [this](const std::unique_ptr<GameObject>& o) { return o->_transform == this; });
    assert(it != oldSiblings.end());
    std::unique_ptr<GameObject> self = std::move(*it);
    oldSiblings.erase(it);
    // Changed between the two Siblings() calls, because the list is picked from _parent. Meanwhile
    // `self` keeps the object alive outside both lists.
    _parent = parent;
    Siblings().push_back(std::move(self));

    if (worldPositionStays) {
        _localPosition = parent != nullptr ? parent->InverseTransformPoint(worldPosition) : worldPosition;
        _localRotation = parent != nullptr ? glm::inverse(parent->Rotation()) * worldRotation : worldRotation;
        const glm::vec3 parentScale = parent != nullptr ? parent->LossyScale() : glm::vec3(1.0f);
        for (int axis = 0; axis < 3; ++axis) {
            // World scale 6 under a parent scale of 2 gives 3. A parent scale of zero cannot be
            // divided out, so the axis becomes 0.
            _localScale[axis] = parentScale[axis] != 0.0f ? worldScale[axis] / parentScale[axis] : 0.0f;
        }
    }
    // MarkWorldDirty stops at a transform that is dirty already; clearing the flag makes sure the
    // mark goes through to the children.
    _worldDirty = false;
    MarkWorldDirty();

    // Done last, so that callbacks see the new parent and the final placement.
    const bool isActive = GetGameObject().ActiveInHierarchy();
    if (wasActive != isActive) {
        GetGameObject().ApplyActivityToTree(isActive);
    }
}

Transform& Transform::GetChild(int index) const {
    assert(index >= 0 && index < ChildCount());
    return _children[static_cast<size_t>(index)]->GetTransform();
}

// Takes the first child with a matching name at each level and never goes back: if two children
// are called "a" and only the second has a "b", "a/b" gives nullptr. An empty path gives nullptr
// too, and "a/" finds "a".
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : at->_children) {
            if (child->Name() == name) {
                next = child->_transform;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
    if (_parent == nullptr && GetGameObject()._isDetachedRoot) {
        return 0;
    }
    const auto& siblings = Siblings();
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i]->_transform == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    if (_parent == nullptr && GetGameObject()._isDetachedRoot) {
        return;
    }
    auto& siblings = Siblings();
    const int current = GetSiblingIndex();
    // The target is the index after the move: in [A, B, C, D], moving A to 2 erases it first and
    // inserts it into [B, C, D], giving [B, C, A, D]. Values out of range go to the nearest end.
    const int target = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (current < 0 || current == target) {
        return;
    }
    auto self = std::move(siblings[static_cast<size_t>(current)]);
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + target, std::move(self));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Siblings().size()) - 1);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* at = _parent; at != nullptr; at = at->_parent) {
        if (at == &ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace Engine
