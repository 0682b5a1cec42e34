#pragma once

#include <string_view>

namespace Engine {

// Reads the text of a JSON number (already checked to be one) as a double, as the C library reads it:
// the browser build's C++ library has no floating-point std::from_chars. False when the number is out
// of a double's range, too large or too small; `value` is then what the C library gives (infinity or
// the nearest it can hold).
bool ReadJsonNumber(std::string_view text, double& value);

}  // namespace Engine
