#include "engine/Serialization/Instantiate.h"

#include "engine/Scene/Scene.h"
#include "engine/Serialization/CopyPlan.h"

namespace Engine {

GameObject* Instantiate(const GameObject& source, Transform* parent) {
    ConstructionScope scope;
    // A template copied often is copied from the plan it keeps; anything else (a first copy, a live
    // object, a part of a template) is planned for this one copy.
    if (const CopyPlan* kept = source.KeptCopyPlan()) {
        return kept->Instantiate(parent);
    }
    return CopyPlan(source).Instantiate(parent);
}

namespace Detail {
Component* InstantiateComponent(const Component& component, Transform* parent) {
    const GameObject& source = component.GetGameObject();
    // The copy's match is the component of the same type at the same rank among its kind.
    int rank = 0;
    for (const auto& candidate : source.Components()) {
        if (candidate.get() == &component) {
            break;
        }
        rank += candidate->TypeName() == component.TypeName() ? 1 : 0;
    }
    GameObject* copy = Instantiate(source, parent);
    for (const auto& candidate : copy->Components()) {
        // The rank drops only on a type match, because && stops early. With rank 1, the first
        // match tests 1 and leaves 0, and the second match is returned. This relies on the copy
        // keeping the source's order within a type.
        if (candidate->TypeName() == component.TypeName() && rank-- == 0) {
            return candidate.get();
        }
    }
    // Reached when the component's type was not registered and so was left out of the copy.
    return nullptr;
}
}  // namespace Detail

}  // namespace Engine
