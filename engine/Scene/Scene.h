#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Scene/GameObject.h"

namespace Engine {

// The one scene of the game: the root objects, the per-frame walks over components, and deferred
// destruction. Structural changes made from callbacks never disturb a walk in progress: destruction
// waits for the end of the frame, and components enabled during a walk join the next frame's walk.
class Scene {
  public:
    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    static Scene& Active();
    ~Scene();

    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return _roots; }
    // The first root, or object below a root, with this name (depth first); nullptr when absent.
    GameObject* Find(std::string_view name) const;

    // Start (for components not yet started) and Update of every effectively active component.
    void Update();
    void LateUpdate();
    // Removes the objects and components whose destruction is due (delay elapsed, or end of frame).
    void EndOfFrame();

    // Marks an object (with everything below it) for removal at the end of the frame, or once `delay`
    // seconds of game time have passed. Until then it still answers queries.
    static void Destroy(GameObject* object, float delay = 0.0f);
    static void Destroy(Component* component, float delay = 0.0f);
    // Removes at once (outside play, and for shutdown). Callbacks run as for deferred destruction.
    static void DestroyImmediate(GameObject* object);
    static void DestroyImmediate(Component* component);

    // Removes every object at once: used between tests and at shutdown.
    void Clear();

    int ObjectCount() const;

  private:
    friend class Component;
    friend class GameObject;
    friend class Transform;
    friend class ConstructionScope;

    void Register(Component& component);
    void Unregister(Component& component);
    void Compact();
    void RunDestroyCallbacks(GameObject& object);

    struct PendingDestroy {
        Ref<Object> Target;
        GameObject* ObjectTarget = nullptr;
        Component* ComponentTarget = nullptr;
        float DueTime = 0.0f;  // game time; 0 means the end of the frame of the call
    };

    std::vector<std::unique_ptr<GameObject>> _roots;
    std::vector<Component*> _frameComponents;  // holes (nullptr) are compacted at the end of frame
    std::vector<PendingDestroy> _pendingDestroy;
    std::vector<PendingDestroy> _dueBuffer;
    int _constructionDepth = 0;
    std::vector<Ref<Component>> _constructed;  // waiting to wake when the construction scope ends
};

// While a construction scope lives, new components are not woken; when the outermost scope ends, every
// object created in it wakes up (Awake, then OnEnable where effectively active), depth first. This is
// how a template instance is fully built, references and all, before any of its components runs.
class ConstructionScope {
  public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

}  // namespace Engine
