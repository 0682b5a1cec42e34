#include "korvel/BaseBehaviour.h"

#include "engine/Scene/Transform.h"

namespace Korvel {

Engine::Transform& BaseBehaviour::transform() {
    if (!_transformIsCached) {
        // A component lives on its object, and the object's transform lives as long as the object.
        _cachedTransform = &GetTransform();
        _transformIsCached = true;
    }
    return *_cachedTransform;
}

}  // namespace Korvel
