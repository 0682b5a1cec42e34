#pragma once

#include "game/Model/SwipeType.h"
#include "korvel/View/BaseView.h"

namespace Game::View::Path {

// An arrow at a junction: shown while the branch of its swipe direction may be taken.
class ArrowView : public Korvel::View::BaseView {
  public:
    std::string_view TypeName() const override { return "ArrowView"; }
    // "_swipeType".
    void Fields(Engine::FieldVisitor& visitor) override;

    Model::SwipeType SwipeType() const { return _swipeType; }

  private:
    Model::SwipeType _swipeType = Model::SwipeType::Forward;
};

}  // namespace Game::View::Path
