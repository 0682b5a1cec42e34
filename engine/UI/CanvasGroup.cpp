/*
 * Combines the enabled groups on an object and its ancestors into one alpha, one interactable flag
 * and one raycast flag. Nothing is cached: each query climbs the parents again, so a changed or
 * disabled group counts from the next call.
 */
#include "engine/UI/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"

namespace Engine {
namespace {

// Calls `visit` with every enabled group on the object and its ancestors, nearest first, until it
// returns false.
template <class Visit>
void ForEachGroup(const GameObject& object, Visit&& visit) {
    for (const Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent()) {
        for (const auto& component : at->GetGameObject().Components()) {
            if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
                group != nullptr && group->Enabled() && !visit(*group)) {
                return;
            }
        }
    }
}

}  // namespace

void CanvasGroup::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor("_alpha", _alpha);
    visitor("_interactable", _interactable);
    visitor("_blocksRaycasts", _blocksRaycasts);
    if (visitor.IsReading()) {
        // Reading writes straight into the field, so the value goes through the setter to be
        // brought into range: a stored 1.5 becomes 1.
        SetAlpha(_alpha);
    }
}

void CanvasGroup::SetAlpha(float alpha) {
    // Clamping alone would let NaN through, as comparisons with it are false; NaN and both
    // infinities become fully opaque.
    _alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
}

float CanvasGroup::AlphaAt(const GameObject& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        alpha *= group._alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool interactable = true;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        // Returning the flag ends the climb at the first group that is off, so an ancestor cannot
        // turn false back into true.
        interactable = group._interactable;
        return interactable;
    });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        blocks = group._blocksRaycasts;
        return blocks;
    });
    return blocks;
}

}  // namespace Engine
