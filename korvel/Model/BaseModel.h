#pragma once

#include <memory>
#include <span>
#include <typeinfo>
#include <vector>

#include "korvel/Model/BaseComponent.h"

namespace Korvel::Model {

// A piece of game logic with a four-step life: Init once, Start once, Update every frame, End when
// its owner dismantles it. Models are shared (std::shared_ptr): the registry and containers own them,
// views and components point back weakly.
class BaseModel : public std::enable_shared_from_this<BaseModel> {
  public:
    virtual ~BaseModel() = default;
    BaseModel(const BaseModel&) = delete;
    BaseModel& operator=(const BaseModel&) = delete;

    // One-time set-up; components are not initialised here. Returns the model.
    virtual BaseModel& Init();
    // Starts the components in list order. Returns the model.
    virtual BaseModel& Start();
    // Ends the components in list order; they stay attached. Returns the model.
    virtual BaseModel& End();
    virtual void Update(float deltaTime);

    void StartComponents();
    // Adds each component in order. None is refused: the duplicate check compares exact types with
    // the untyped base, which no component has.
    void AddComponents(std::span<const std::shared_ptr<BaseComponent<>>> components);
    // Appends the component unless one of exactly type T is attached already (that is logged).
    // Returns the argument either way.
    template <class T>
    std::shared_ptr<T> AddComponent(std::shared_ptr<T> component);
    // The first component whose exact type is T (a subclass of T does not match), else null.
    template <class T>
    std::shared_ptr<T> Get() const;
    // Detaches the component Get<T>() finds, without ending it, and returns it (or null).
    template <class T>
    std::shared_ptr<T> RemoveComponent();
    // Ends every component in list order, then detaches them all.
    void RemoveAllComponents();

  protected:
    BaseModel() = default;

    void UpdateComponents(float deltaTime);

    // Created empty with the model and never replaced.
    std::vector<std::shared_ptr<BaseComponent<>>> Components;

  private:
    void EndComponents();
    int IndexOfExactType(const std::type_info& type) const;
    // Logs and returns false when the component is null or its type is attached already.
    bool CanAdd(const BaseComponent<>* component, const std::type_info& type) const;
};

template <class T>
std::shared_ptr<T> BaseModel::AddComponent(std::shared_ptr<T> component) {
    if (CanAdd(component.get(), typeid(T))) {
        Components.push_back(component);
    }
    return component;
}

template <class T>
std::shared_ptr<T> BaseModel::Get() const {
    const int index = IndexOfExactType(typeid(T));
    return index < 0 ? nullptr : std::static_pointer_cast<T>(Components[static_cast<size_t>(index)]);
}

template <class T>
std::shared_ptr<T> BaseModel::RemoveComponent() {
    const int index = IndexOfExactType(typeid(T));
    if (index < 0) {
        return nullptr;
    }
    auto removed = std::static_pointer_cast<T>(Components[static_cast<size_t>(index)]);
    Components.erase(Components.begin() + index);
    return removed;
}

}  // namespace Korvel::Model
