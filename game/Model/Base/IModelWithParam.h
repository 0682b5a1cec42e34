#pragma once

#include <memory>
#include <vector>

#include "game/Enums/GameParamType.h"
#include "game/Model/Numbers/GameParam.h"

namespace Game::Model::Base {

// A model that keeps parameters by type.
class IModelWithParam {
  public:
    virtual ~IModelWithParam() = default;

    // The first parameter of the type; when there is none, a new one if asked for, else null.
    virtual std::shared_ptr<Numbers::GameParam> GetParam(Enums::GameParamType type,
                                                         bool createIfNotExists) = 0;
    // The types of the parameters, in list order.
    virtual std::vector<Enums::GameParamType> GetCurrentParams() const = 0;

  protected:
    IModelWithParam() = default;
    IModelWithParam(const IModelWithParam&) = default;
    IModelWithParam& operator=(const IModelWithParam&) = default;
};

}  // namespace Game::Model::Base
