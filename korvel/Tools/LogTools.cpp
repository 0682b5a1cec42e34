/*
 * Shortens type names for log text.
 */
#include "korvel/Tools/LogTools.h"

#include <string>

#include "korvel/Tools/TypeNameOf.h"

namespace Korvel::Tools {

std::string LogTools::ShortName(const std::type_info& type) {
    // Handled apart because std::string is an alias and would otherwise come out as
    // "basic_string".
    if (type == typeid(std::string)) {
        return "string";
    }
    std::string name = SimpleTypeName(type);
    return name.substr(0, name.find('<'));
}

}  // namespace Korvel::Tools
