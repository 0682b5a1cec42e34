/*
 * Turns a stored enum value into text through its type's descriptor, falling back to digits.
 */
#include "korvel/Tools/EnumValue.h"

namespace Korvel::Tools {

std::string EnumValue::ToString() const {
    if (_type == nullptr) {
        return {};
    }
    const std::string_view name = _type->NameOf(_number);
    return name.empty() ? std::to_string(_number) : std::string(name);
}

}  // namespace Korvel::Tools
