#pragma once

#include <cstdint>

#include "engine/Physics/ColliderShape.h"
#include "engine/Scene/Component.h"

namespace Engine {

class Rigidbody;
class Transform;

// A volume that takes part in the trigger physics: a box or a sphere in its object's local space,
// scaled, turned and moved with the transform. Its layer is its object's layer; handlers tell what
// they touched by it (`other.Layer()`).
//
// A pair of colliders is reported (OnTriggerEnter / OnTriggerExit, see Physics) when at least one of
// the two is a trigger and at least one of the two objects carries an enabled Rigidbody — the movers
// (units) carry one, the map's houses, roads and borders do not, so static pieces of the map are never
// tested against each other. Two colliders of the same object never pair.
//
// A collider takes part while it is enabled on an active object. Disabling it, deactivating its
// object or destroying it drops its overlaps without exit calls; enabling it again reports what it
// then overlaps as new entries.
class Collider : public Component {
  public:
    ~Collider() override;

    // "_isTrigger".
    void Fields(FieldVisitor& visitor) override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);

    // The layer of the collider's object (0..31).
    int Layer() const;
    // The enabled body on this collider's object, or nullptr.
    Rigidbody* AttachedRigidbody() const;

    // The collider's volume where its transform is now.
    virtual ColliderShape WorldShape() const = 0;

  protected:
    Collider() = default;
    // The collider's own volume (centre, size, radius) changed: its world volume is made again.
    void VolumeChanged();
    // Makes `shape` straight from the position and scale of `transform` (the object's), where that
    // gives exactly WorldShape() without building the world matrix (a walking unit that has no parent
    // and is not turned); false where it cannot.
    virtual bool WorldShapeWithoutMatrix(const Transform& /*transform*/, ColliderShape& /*shape*/) const {
        return false;
    }
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Physics;
    friend class Rigidbody;

    bool ReceivesFrameCallbacks() const override { return false; }
    // A body on the object was added, enabled or disabled: the collider may now move, or stand still.
    void RefreshBody();
    // WorldShape of a still collider as the physics step uses it: kept while neither the transform nor
    // the volume changes (the houses and roads of a map never move), made again otherwise.
    const ColliderShape& StepShape();
    // WorldShape of a mover, made into `shape` at every step (movers move nearly every frame), without
    // the world matrix where that gives the same volume.
    void MoverShape(ColliderShape& shape) const {
        if (!WorldShapeWithoutMatrix(*_transform, shape)) {
            shape = WorldShape();
        }
    }

    bool _isTrigger = false;
    bool _hasBody = false;                // kept by the collider and the bodies of its object
    bool _watchesMoves = false;           // a static collider's transform tells the physics of moves
    int _slot = -1;                       // place in the physics world while registered
    Transform* _transform = nullptr;      // the object's, kept at registration for the step
    ColliderShape _stepShape;             // while without a body
    std::uint64_t _stepShapeVersion = 0;  // the transform's WorldVersion when _stepShape was made
    bool _stepShapeStale = true;
};

}  // namespace Engine
