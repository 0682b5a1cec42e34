#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

// Shared by an object and every weak handle to it; cleared when the object is deleted.
struct ObjectLife {
    bool Alive = true;
};

// Base of every engine object that game code may hold a handle to (scene objects, components,
// assets). Game code never owns one through a raw pointer; it keeps a Ref<T>, which reads as empty
// once the object is gone.
class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Unique for the run; never reused.
    std::uint64_t InstanceId() const { return _instanceId; }

    const std::shared_ptr<ObjectLife>& Life() const { return _life; }

  private:
    std::string _name;
    std::uint64_t _instanceId;
    std::shared_ptr<ObjectLife> _life;
};

}  // namespace Engine
