/*
 * Passes a model's life steps on to its attached components and guards what may be attached.
 * Start, Update and End each walk the one shared list from front to back, while Init leaves it
 * alone. AddComponent asks CanAdd first, which refuses null; the walks and the type look-up rely
 * on that when they dereference entries untested.
 */
#include "korvel/Model/BaseModel.h"

#include "engine/Core/Log.h"
#include "korvel/Tools/TypeNameOf.h"

namespace Korvel::Model {

// The walks below hold each component while it runs, so one that detaches itself finishes its call.

BaseModel& BaseModel::Init() {
    return *this;
}

BaseModel& BaseModel::Start() {
    StartComponents();
    return *this;
}

BaseModel& BaseModel::End() {
    EndComponents();
    return *this;
}

void BaseModel::Update(float deltaTime) {
    UpdateComponents(deltaTime);
}

void BaseModel::UpdateComponents(float deltaTime) {
    // Walks by index and reads the size each time, since a component may attach others while it
    // runs: push_back can reallocate the list and invalidate iterators.
    for (size_t i = 0; i < Components.size(); ++i) {
        const std::shared_ptr<BaseComponent<>> component = Components[i];
        component->Update(deltaTime);
    }
}

void BaseModel::StartComponents() {
    for (size_t i = 0; i < Components.size(); ++i) {
        const std::shared_ptr<BaseComponent<>> component = Components[i];
        component->Start();
    }
}

void BaseModel::AddComponents(std::span<const std::shared_ptr<BaseComponent<>>> components) {
    for (const auto& component : components) {
        AddComponent(component);
    }
}

void BaseModel::RemoveAllComponents() {
    // Ended while still attached, so during End the components can still find one another through
    // the model.
    EndComponents();
    Components.clear();
}

void BaseModel::EndComponents() {
    for (size_t i = 0; i < Components.size(); ++i) {
        const std::shared_ptr<BaseComponent<>> component = Components[i];
        component->End();
    }
}

int BaseModel::IndexOfExactType(const std::type_info& type) const {
    for (size_t i = 0; i < Components.size(); ++i) {
        const BaseComponent<>& component = *Components[i];
        if (typeid(component) == type) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool BaseModel::CanAdd(const BaseComponent<>* component, const std::type_info& type) const {
    if (component == nullptr) {
        Engine::Log::Error("Can't add a null component to {}", Tools::SimpleTypeName(typeid(*this)));
        return false;
    }
    if (IndexOfExactType(type) >= 0) {
        Engine::Log::Error("{} already has component of type {}", Tools::SimpleTypeName(typeid(*this)),
                           Tools::SimpleTypeName(type));
        return false;
    }
    return true;
}

}  // namespace Korvel::Model
