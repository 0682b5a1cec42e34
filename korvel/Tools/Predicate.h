#pragma once

#include <functional>

namespace Korvel::Tools {

// A test over one item; an empty predicate means "no test" where an operation takes it as optional.
template <class T>
using Predicate = std::function<bool(const T&)>;

}  // namespace Korvel::Tools
