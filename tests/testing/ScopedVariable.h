#pragma once

#include <optional>
#include <string>

namespace Testing {

// Sets (or, with nullopt, removes) an environment variable for the life of the object and puts back
// what was there before, also when the test fails half-way.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const std::optional<std::string>& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    void Apply(const std::optional<std::string>& value) const;

    const char* _name;
    std::optional<std::string> _old;
};

}  // namespace Testing
