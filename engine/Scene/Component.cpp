/*
 * Turns changes of a component's own switch and its object's activity into Awake, OnEnable and
 * OnDisable, and keeps its place in the scene's frame list in step. ApplyActivity compares the
 * wanted state with the one last applied, so repeating a call changes nothing.
 */
#include "engine/Scene/Component.h"

#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"

namespace Engine {

Component::~Component() {
    if (_frameSlot >= 0) {
        Scene::Active().Unregister(*this);
    }
}

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    ApplyActivity(_gameObject->ActiveInHierarchy());
}

bool Component::IsActiveAndEnabled() const {
    return _enableApplied;
}

void Component::ApplyActivity(bool objectActive) {
    if (_destroying) {
        return;
    }
    Scene& scene = Scene::Active();
    if (objectActive && !_awakeCalled) {
        // During construction the component is queued, once, and Awake does not run yet.
        if (scene._constructionDepth > 0) {
            if (!_wakePending) {
                _wakePending = true;
                scene._constructed.emplace_back(this);
            }
            return;
        }
        _awakeCalled = true;
        Awake();
        // Awake may have disabled, deactivated or destroyed it.
        objectActive = _gameObject->ActiveInHierarchy();
        // A nested call made from Awake may already have run OnEnable.
        if (_destroying || _enableApplied) {
            return;
        }
    }
    const bool shouldRun = objectActive && _enabled && _awakeCalled;
    if (shouldRun && !_enableApplied) {
        // Set before the callback, so a nested call from OnEnable does not run it twice.
        _enableApplied = true;
        if (ReceivesFrameCallbacks()) {
            scene.Register(*this);
        }
        OnEnable();
    } else if (!shouldRun && _enableApplied) {
        _enableApplied = false;
        if (_frameSlot >= 0) {
            scene.Unregister(*this);
        }
        OnDisable();
    }
}

}  // namespace Engine
