#pragma once

#include <memory>

#include "engine/Resources/Asset.h"
#include "engine/Scene/GameObject.h"

namespace Engine {

// A template: a hierarchy of objects kept outside the scene, copied into it with Instantiate.
//
// File format ("$type": "Template"):
//   { "$type": "Template", "root": NODE }
//   NODE: { "name": "House", "id": 1, "active": true, "layer": 8,
//           "transform": { "type": "RectTransform", "position": {...}, "euler": {...}, ... },
//           "components": [ { "type": "HouseView", "fields": { "_label": {"ref": 2}, ... } } ],
//           "children": [ NODE, ... ] }
//   or an instance of another template, with overrides of its root:
//         { "template": "Templates/House", "name": "House 3", "id": 7, "transform": {...},
//           "components": [ { "type": "HouseView", "fields": { "_id": 3 } } ], "children": [...] }
// A reference field holds null, {"ref": id} (an object of this file, or its component of the
// field's type) or {"asset": "path"}. Ids are local to the file.
class Template final : public Asset {
  public:
    std::string_view TypeName() const override { return "Template"; }

    GameObject* Root() const { return _root.get(); }

  private:
    friend class TemplateBuilder;
    std::unique_ptr<GameObject> _root;
};

}  // namespace Engine
