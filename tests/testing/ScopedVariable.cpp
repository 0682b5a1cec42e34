/*
 * Swaps an environment variable and restores it, keeping unset distinct from empty.
 */
#include "tests/testing/ScopedVariable.h"

#include <stdlib.h>

namespace Testing {

ScopedVariable::ScopedVariable(const char* name, const std::optional<std::string>& value) : _name(name) {
    if (const char* old = getenv(name)) {
        // Copied, since setenv may invalidate the text getenv returned.
        _old = old;
    }
    Apply(value);
}

ScopedVariable::~ScopedVariable() {
    Apply(_old);
}

void ScopedVariable::Apply(const std::optional<std::string>& value) const {
    if (value) {
        setenv(_name, value->c_str(), 1);
    } else {
        unsetenv(_name);
    }
}

}  // namespace Testing
