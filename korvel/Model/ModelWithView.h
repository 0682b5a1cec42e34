#pragma once

#include <cassert>
#include <glm/vec3.hpp>
#include <type_traits>

#include "engine/Core/Ref.h"
#include "engine/Scene/Transform.h"
#include "korvel/Model/BaseModel.h"
#include "korvel/Model/IWithModel.h"
#include "korvel/Pooling/Pool.h"
#include "korvel/Tools/Predicate.h"
#include "korvel/View/BaseView.h"

namespace Korvel::Model {

// A model that owns one view of type T, taken from the object pool and given back to it.
template <class T>
class ModelWithView : public BaseModel {
    static_assert(std::is_base_of_v<Korvel::View::BaseView, T>, "a model's view derives from BaseView");

  public:
    // The bound view; null when none is bound or it was destroyed.
    T* View() const { return _view.Get(); }
    // The transform of the view bound last. It outlives DestroyView and is replaced by the next
    // SetView.
    Engine::Transform* Transform() const { return _transform.Get(); }

    // Local position of Transform; (0, 0, 0), and writes are ignored, while the model has none.
    glm::vec3 Position() const {
        const Engine::Transform* transform = _transform.Get();
        return transform != nullptr ? transform->LocalPosition() : glm::vec3(0.0f);
    }
    void SetPosition(glm::vec3 position) {
        if (Engine::Transform* transform = _transform.Get()) {
            transform->SetLocalPosition(position);
        }
    }

    // Binds the view (null unbinds) and gives it this model if it takes one.
    virtual ModelWithView& SetView(T* view) {
        _view = view;
        _transform = view != nullptr ? &view->transform() : nullptr;
        if (auto* withModel = dynamic_cast<IWithModel*>(view)) {
            std::shared_ptr<BaseModel> self = weak_from_this().lock();
            assert(self != nullptr && "models are owned by std::shared_ptr (make_shared)");
            withModel->SetModel(self);
        }
        return *this;
    }

    // A view from the pool under `root`, active. With none to be had, nullptr and the current view
    // stays bound.
    virtual ModelWithView* SpawnView(Engine::Transform* root) { return SpawnView(root, true, {}); }
    virtual ModelWithView* SpawnView(Engine::Transform* root, bool activate,
                                     const Tools::Predicate<T>& predicate) {
        T* view = Pooling::Pool::Pop<T>(root, activate, predicate);
        if (view == nullptr) {
            return nullptr;
        }
        view->Init();
        return &SetView(view);
    }

    // Clears the bound view and gives it back to the pool. Transform still names its transform.
    virtual ModelWithView& DestroyView() {
        if (T* view = _view.Get()) {
            view->Clear();
            Pooling::Pool::PushToPool<T>(view);
            _view.Reset();
        }
        return *this;
    }

    // Starts the view, then the components.
    BaseModel& Start() override {
        if (T* view = _view.Get()) {
            view->StartMe();
        }
        return BaseModel::Start();
    }

  private:
    Engine::Ref<T> _view;
    Engine::Ref<Engine::Transform> _transform;
};

}  // namespace Korvel::Model
