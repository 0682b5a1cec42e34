/*
 * Numbers objects from 1 and marks their shared life record dead on destruction.
 */
#include "engine/Core/Object.h"

namespace Engine {
namespace {
std::uint64_t g_nextInstanceId = 1;
}

Object::Object() : _instanceId(g_nextInstanceId++), _life(std::make_shared<ObjectLife>()) {}

Object::~Object() {
    _life->Alive = false;
}

}  // namespace Engine
