#pragma once

#include <memory>

namespace Korvel::Model {

class BaseModel;

// Something that can be given a model without knowing its exact type (a view bound by its model).
class IWithModel {
  public:
    virtual ~IWithModel() = default;
    virtual void SetModel(const std::shared_ptr<BaseModel>& model) = 0;
};

}  // namespace Korvel::Model
