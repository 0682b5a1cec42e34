/*
 * Holds the scene's root objects, walks the registered components once per phase of the frame, and
 * removes what was asked to go. A component knows its slot in _frameComponents; leaving only
 * blanks that slot, so indexes stay valid during a walk until Compact closes the gaps. Destroy
 * queues a request, EndOfFrame picks those that are due, and DestroyImmediate runs the callbacks
 * before it frees anything. ConstructionScope wakes the collected components when the outermost
 * scope closes.
 */
#include "engine/Scene/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/Core/Time.h"

namespace Engine {

// Built on the first call and destroyed at program exit, where the destructor's Clear still runs
// the destroy callbacks.
Scene& Scene::Active() {
    static Scene scene;
    return scene;
}

Scene::~Scene() {
    Clear();
}

namespace {
// Inactive objects and those marked for destruction match too.
GameObject* FindBelow(const GameObject& object, std::string_view name) {
    if (object.Name() == name) {
        return const_cast<GameObject*>(&object);
    }
    const Transform& transform = object.GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        if (GameObject* found = FindBelow(transform.GetChild(i).GetGameObject(), name)) {
            return found;
        }
    }
    return nullptr;
}
}  // namespace

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& root : _roots) {
        if (GameObject* found = FindBelow(*root, name)) {
            return found;
        }
    }
    return nullptr;
}

void Scene::Register(Component& component) {
    assert(component._frameSlot < 0);
    component._frameSlot = static_cast<int>(_frameComponents.size());
    _frameComponents.push_back(&component);
}

void Scene::Unregister(Component& component) {
    assert(component._frameSlot >= 0);
    _frameComponents[static_cast<size_t>(component._frameSlot)] = nullptr;
    component._frameSlot = -1;
}

// Slides entries down in place, which works because `kept` never passes the read position: [A,
// nullptr, B] becomes [A, B] and B's slot goes from 2 to 1. As entries change index, it must not
// run during a walk.
void Scene::Compact() {
    size_t kept = 0;
    for (Component* component : _frameComponents) {
        if (component != nullptr) {
            component->_frameSlot = static_cast<int>(kept);
            _frameComponents[kept++] = component;
        }
    }
    _frameComponents.resize(kept);
}

void Scene::Update() {
    // Components enabled during the walk are appended past `count`: they start next frame.
    const size_t count = _frameComponents.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = _frameComponents[i];
        if (component == nullptr || component->_destroying) {
            continue;
        }
        if (!component->_startCalled) {
            component->_startCalled = true;
            component->Start();
            // Start may have disabled or destroyed the component. The slot is tested first: a
            // component removed at once has blanked it on the way out, and its memory must not be
            // read any more.
            if (_frameComponents[i] == nullptr || component->_destroying) {
                continue;
            }
        }
        component->Update();
    }
}

void Scene::LateUpdate() {
    const size_t count = _frameComponents.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = _frameComponents[i];
        // A component first enabled during this frame's Update is in the list by now but has not
        // started, so it gets no LateUpdate ahead of its first Update.
        if (component != nullptr && component->_startCalled && !component->_destroying) {
            component->LateUpdate();
        }
    }
}

void Scene::Destroy(GameObject* object, float delay) {
    if (object == nullptr) {
        return;
    }
    Scene& scene = Active();
    if (delay <= 0.0f) {
        object->_destroying = true;
    }
    scene._pendingDestroy.push_back(
        {Ref<Object>(object), object, nullptr, delay > 0.0f ? Time::TimeSinceStart() + delay : 0.0f});
}

void Scene::Destroy(Component* component, float delay) {
    if (component == nullptr) {
        return;
    }
    assert(dynamic_cast<Transform*>(component) == nullptr && "a transform goes with its object");
    Active()._pendingDestroy.push_back(
        {Ref<Object>(component), nullptr, component, delay > 0.0f ? Time::TimeSinceStart() + delay : 0.0f});
}

void Scene::EndOfFrame() {
    // Destruction callbacks may destroy more objects; those are removed in the same frame, within a
    // few rounds, so a callback that keeps destroying cannot stall the frame.
    constexpr int kMaximumRounds = 8;
    for (int round = 0; round < kMaximumRounds && !_pendingDestroy.empty(); ++round) {
        const float now = Time::TimeSinceStart();
        _dueBuffer.clear();
        // With `now` at 10, requests due at 0 and 10 are taken and one due at 12 stays. The due
        // ones move to a buffer of their own because the callbacks below may append to
        // _pendingDestroy; the stable partition keeps them in order of request.
        auto notDue = std::stable_partition(_pendingDestroy.begin(), _pendingDestroy.end(),
                                            [now](const PendingDestroy& p) { return p.DueTime > now; });
        _dueBuffer.assign(std::make_move_iterator(notDue), std::make_move_iterator(_pendingDestroy.end()));
        _pendingDestroy.erase(notDue, _pendingDestroy.end());
        if (_dueBuffer.empty()) {
            break;
        }
        for (PendingDestroy& due : _dueBuffer) {
            if (!due.Target) {
                continue;  // removed already, with an ancestor
            }
            if (due.ObjectTarget != nullptr) {
                DestroyImmediate(due.ObjectTarget);
            } else {
                DestroyImmediate(due.ComponentTarget);
            }
        }
    }
    _dueBuffer.clear();
    Compact();
}

// Runs callbacks and sets flags but frees nothing. An object's components come before those of its
// children, while ~GameObject frees the children first. OnDestroy goes only to components that
// were awake at some time.
void Scene::RunDestroyCallbacks(GameObject& object) {
    object._destroying = true;
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        if (component._destroying) {
            continue;
        }
        if (component._enableApplied) {
            component._enableApplied = false;
            if (component._frameSlot >= 0) {
                Unregister(component);
            }
            component.OnDisable();
        }
        component._destroying = true;
        if (component._awakeCalled) {
            component.OnDestroy();
        }
    }
    const auto& children = object._transform->_children;
    for (size_t i = 0; i < children.size(); ++i) {
        RunDestroyCallbacks(*children[i]);
    }
}

void Scene::DestroyImmediate(GameObject* object) {
    if (object == nullptr) {
        return;
    }
    Scene& scene = Active();
    // A callback may itself remove this object, so a handle tells whether the pointer can still be
    // used. The sibling list is looked up after the callbacks, as they may have moved the object
    // to another parent.
    Ref<GameObject> alive(object);
    scene.RunDestroyCallbacks(*object);
    if (!alive) {
        return;
    }
    auto& siblings = object->_transform->Siblings();
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [object](const std::unique_ptr<GameObject>& o) { return o.get() == object; });
    if (it != siblings.end()) {
        // Taken out of the list first and freed at the end of the block, so the destructors run
        // with the list already consistent.
        std::unique_ptr<GameObject> removed = std::move(*it);
        siblings.erase(it);
    }
}

void Scene::DestroyImmediate(Component* component) {
    if (component == nullptr || component->_destroying) {
        return;
    }
    GameObject& owner = component->GetGameObject();
    if (component->_enableApplied) {
        component->_enableApplied = false;
        if (component->_frameSlot >= 0) {
            Active().Unregister(*component);
        }
        component->OnDisable();
    }
    component->_destroying = true;
    if (component->_awakeCalled) {
        component->OnDestroy();
    }
    auto& components = owner._components;
    auto it = std::find_if(components.begin(), components.end(),
                           [component](const std::unique_ptr<Component>& c) { return c.get() == component; });
    if (it != components.end()) {
        std::unique_ptr<Component> removed = std::move(*it);
        components.erase(it);
    }
}

void Scene::Clear() {
    // The list is read again after each removal, because callbacks may add or remove roots; a root
    // created by one is removed as well.
    while (!_roots.empty()) {
        DestroyImmediate(_roots.back().get());
    }
    _pendingDestroy.clear();
    _constructed.clear();
    Compact();
}

int Scene::ObjectCount() const {
    int count = 0;
    auto countBelow = [&count](const GameObject& object, auto& self) -> void {
        ++count;
        const Transform& transform = object.GetTransform();
        for (int i = 0; i < transform.ChildCount(); ++i) {
            self(transform.GetChild(i).GetGameObject(), self);
        }
    };
    for (const auto& root : _roots) {
        countBelow(*root, countBelow);
    }
    return count;
}

ConstructionScope::ConstructionScope() {
    ++Scene::Active()._constructionDepth;
}

ConstructionScope::~ConstructionScope() {
    Scene& scene = Scene::Active();
    // With two nested scopes the inner one takes the depth from 2 to 1 and returns; the outer one
    // reaches 0 and does the waking.
    if (--scene._constructionDepth > 0) {
        return;
    }
    // Waking a component may construct more; those are appended and woken in the same pass.
    for (size_t i = 0; i < scene._constructed.size(); ++i) {
        // The list holds handles, so a component destroyed before its turn comes back as nullptr.
        // Activity is worked out at that moment, so a change made by an earlier callback counts.
        Component* component = scene._constructed[i].Get();
        if (component != nullptr) {
            component->_wakePending = false;
            component->ApplyActivity(component->GetGameObject().ActiveInHierarchy());
        }
    }
    scene._constructed.clear();
}

}  // namespace Engine
