#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Serialization/ComponentRegistry.h"
#include "engine/Serialization/FieldCopier.h"

namespace Engine {

class GameObject;
class Transform;

// How to copy one hierarchy of objects: the objects in hierarchy order with their names, layers and
// active flags, the types of their components with the factories that make them, and every
// component's fields as recorded from the source, references into the hierarchy kept as places in the
// copy. Making a copy then only creates objects and plays fields back: no type is looked up by name
// and no table of copies is built. A template keeps its plan (templates do not change once loaded);
// a live object is planned afresh for each copy.
class CopyPlan {
  public:
    explicit CopyPlan(const GameObject& source);

    // A copy under `parent` (nullptr: the scene root), as Instantiate describes it.
    GameObject* Instantiate(Transform* parent) const;

  private:
    struct Node {
        int Parent;               // index of the parent node; -1 for the root
        const std::string* Name;  // the source's, which lives at least as long as the plan
        int Layer;
        bool Active;
        const ComponentRegistry::TransformFactory* MakeTransform;
        std::uint32_t Place;           // the object's place; its transform's is the next one
        std::uint32_t FirstComponent;  // its components other than the transform, in _components
        std::uint32_t ComponentCount;
        std::uint32_t ChildCount;
        // A plain transform takes its source's placement directly; any other kind plays its fields.
        bool PlainTransform;
        glm::vec3 Position;
        glm::quat Rotation;
        glm::vec3 Scale;
        FieldCopier::Range TransformFields;
    };
    struct ComponentStep {
        const ComponentRegistry::ComponentFactory* Make;  // null: a type that is not registered
        std::string_view TypeName;
        bool Enabled;
        std::uint32_t Place;
        FieldCopier::Range Fields;
    };

    // Adds the node of `source` and those below it, giving each object and component its place.
    void AddNode(const GameObject& source, int parent, FieldCopier::Places& places,
                 std::vector<Transform*>& transforms, std::vector<Component*>& components);

    std::vector<Node> _nodes;
    std::vector<ComponentStep> _components;
    FieldCopier::Recording _recording;
    std::size_t _placeCount = 0;
};

}  // namespace Engine
