#pragma once

#include <glm/vec3.hpp>

#include "engine/Tween/Tween.h"
#include "game/Model/SwipeType.h"
#include "korvel/View/BaseView.h"

namespace Game::View::Path {

// An arrow at a junction: shown while the branch of its swipe direction may be taken. While it is
// shown it swells and shrinks back, over and over, to draw the eye to the choice.
class ArrowView : public Korvel::View::BaseView {
  public:
    std::string_view TypeName() const override { return "ArrowView"; }
    // "_swipeType".
    void Fields(Engine::FieldVisitor& visitor) override;

    Model::SwipeType SwipeType() const { return _swipeType; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    Model::SwipeType _swipeType = Model::SwipeType::Forward;
    Engine::Tween _pulse;
    glm::vec3 _restScale{1.0f};
};

}  // namespace Game::View::Path
