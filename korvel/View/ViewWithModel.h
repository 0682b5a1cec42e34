#pragma once

#include <memory>

#include "korvel/Model/BaseModel.h"
#include "korvel/Model/IWithModel.h"
#include "korvel/View/BaseView.h"

namespace Korvel::View {

// A view bound to one model of type T. The model owns the view's place in the game; the view's link
// back is weak, so a view never keeps a dismantled model alive.
template <class T>
class ViewWithModel : public BaseView, public Korvel::Model::IWithModel {
  public:
    // The bound model; null when none is bound (or it is gone).
    std::shared_ptr<T> Model() const { return _model.lock(); }

    // Drops the model before the view goes back to the pool.
    void Clear() override { RemoveModel(); }

    // Binds the model if it is a T, else unbinds.
    void SetModel(const std::shared_ptr<Korvel::Model::BaseModel>& model) final {
        SetModel(std::dynamic_pointer_cast<T>(model));
    }
    virtual ViewWithModel& SetModel(std::shared_ptr<T> model) {
        _model = model;
        return *this;
    }

  protected:
    virtual void RemoveModel() { _model.reset(); }

  private:
    std::weak_ptr<T> _model;
};

}  // namespace Korvel::View
