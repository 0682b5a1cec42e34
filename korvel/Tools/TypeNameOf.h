#pragma once

#include <string>
#include <typeinfo>

namespace Korvel::Tools {

// The name of a type without its namespaces, as the game's log lines and pool holders show it:
// "UnitView" for Game::View::UnitView, "ModelsContainer<HouseModel>" for a container of houses.
std::string SimpleTypeName(const std::type_info& type);

// SimpleTypeName of T, worked out once per type.
template <class T>
const std::string& TypeNameOf() {
    static const std::string name = SimpleTypeName(typeid(T));
    return name;
}

}  // namespace Korvel::Tools
