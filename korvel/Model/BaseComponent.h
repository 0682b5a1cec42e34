#pragma once

#include <memory>
#include <utility>

namespace Korvel::Model {

class BaseModel;

// A piece of a model's logic that can be attached to and removed from it: the model starts, updates
// and ends its components with itself. BaseComponent<> is the untyped base the model keeps;
// BaseComponent<TModel> also knows the exact type of its model.
template <class TModel = void>
class BaseComponent;

template <>
class BaseComponent<void> {
  public:
    virtual ~BaseComponent() = default;
    BaseComponent(const BaseComponent&) = delete;
    BaseComponent& operator=(const BaseComponent&) = delete;

    // The model the component was made for; empty once that model is gone (a model owns its
    // components, so the link back is weak).
    std::shared_ptr<BaseModel> Model() const { return _model.lock(); }

    virtual void Init() {}
    virtual void Start() {}
    virtual void Update(float /*deltaTime*/) {}
    virtual void End() {}

  protected:
    explicit BaseComponent(const std::shared_ptr<BaseModel>& model) : _model(model) {}

  private:
    std::weak_ptr<BaseModel> _model;
};

template <class TModel>
class BaseComponent : public BaseComponent<void> {
  public:
    std::shared_ptr<TModel> Model() const {
        return std::static_pointer_cast<TModel>(BaseComponent<void>::Model());
    }

  protected:
    explicit BaseComponent(const std::shared_ptr<TModel>& model) : BaseComponent<void>(model) {}
};

}  // namespace Korvel::Model
