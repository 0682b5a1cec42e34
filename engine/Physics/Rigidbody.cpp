/*
 * Passes a body's enabling or disabling on to its object's colliders.
 */
#include "engine/Physics/Rigidbody.h"

#include "engine/Physics/Collider.h"
#include "engine/Scene/GameObject.h"

namespace Engine {

void Rigidbody::RefreshColliders() {
    for (const auto& component : GetGameObject().Components()) {
        // The cast matches any derived shape; children's colliders are not reached.
        if (auto* collider = dynamic_cast<Collider*>(component.get())) {
            collider->RefreshBody();
        }
    }
}

}  // namespace Engine
