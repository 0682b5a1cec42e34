#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Resources/Template.h"

namespace Engine {

// Builds a Template from its JSON file (see Template for the format). Objects are created first and
// their component fields read afterwards, so a reference may point forwards in the file.
class TemplateBuilder {
  public:
    // The most objects one template builds, counting those of the templates it includes: templates
    // that include each other twice over would otherwise double at every step. The game's largest
    // builds a few hundred.
    static constexpr std::int64_t kMaximumObjects = 20'000;

    // `source` names the file in messages. Returns nullptr with `error` set when the file is not a
    // template at all; problems inside it (an unknown component type, a bad field, a dangling id)
    // are logged one by one and the rest is built.
    static std::unique_ptr<Template> Build(const nlohmann::ordered_json& file, const std::string& source,
                                           std::string& error);
};

}  // namespace Engine
