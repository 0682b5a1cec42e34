#pragma once

#include <string>
#include <string_view>

#include "engine/Core/Object.h"

namespace Engine {

class FieldVisitor;

// Something loaded from the game's assets: a settings asset, a template, a material, a sprite.
// Assets live for the whole run once loaded; they are shared, never copied.
class Asset : public Object {
  public:
    // The type name written in asset files ("GameBalance").
    virtual std::string_view TypeName() const = 0;
    // The authored fields, base class first.
    virtual void Fields(FieldVisitor& /*visitor*/) {}
    // After the fields were read from a file: derived data is rebuilt here.
    virtual void OnAfterDeserialize() {}

    // Where the asset was loaded from (path without extension), or empty for one made in code.
    const std::string& Path() const { return _path; }

  private:
    friend class Resources;
    std::string _path;
};

}  // namespace Engine
