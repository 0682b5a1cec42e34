#pragma once

#include <cassert>
#include <concepts>
#include <cstddef>
#include <memory>

#include "engine/Core/Object.h"

namespace Engine {

// A weak handle to an engine object. It reads as empty once the object has been deleted (for a
// destroyed scene object, at the end of the frame of its destruction), so "no live view" is
// simply `if (!_view)`. Copying a Ref allocates nothing.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): mirrors a null reference
    Ref(T* object)          // NOLINT(google-explicit-constructor)
        : _object(object), _life(object != nullptr ? object->Life() : nullptr) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other)  // NOLINT(google-explicit-constructor)
        : Ref(other.Get()) {}

    T* Get() const { return _life != nullptr && _life->Alive ? _object : nullptr; }
    T* operator->() const {
        T* object = Get();
        assert(object != nullptr && "dereferencing an empty or destroyed Ref");
        return object;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset() {
        _object = nullptr;
        _life.reset();
    }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  private:
    T* _object = nullptr;
    std::shared_ptr<ObjectLife> _life;
};

}  // namespace Engine
