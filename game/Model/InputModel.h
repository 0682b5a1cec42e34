#pragma once

#include <glm/vec2.hpp>
#include <memory>

#include "game/Model/GameState.h"
#include "game/Model/ILevelFlow.h"
#include "korvel/Model/BaseModel.h"

namespace Game::Model {

// Turns a touch (on phones and tablets) or a mouse press (elsewhere) into one of four swipes and
// hands each to the level flow. A swipe is sent during the movement, as soon as the finger has
// gone farther than the dead zone from where it came down; one press sends at most one swipe.
// Nothing is read while the game is not in Play.
class InputModel : public Korvel::Model::BaseModel {
  public:
    Korvel::Model::BaseModel& Init() override;
    void Update(float deltaTime) override;

    void CheckSwipe();
    void ResetSwipe();
    // Reads the mouse as a drag step and drops it.
    // Dormant: nothing calls it; the drag input stays because the game's design includes it.
    void CheckDrag();

    Model::GameState GameState() const { return _gameState; }
    void SetGameState(Model::GameState state) { _gameState = state; }

  private:
    void SendSwipe(glm::vec2 delta);

    std::weak_ptr<ILevelFlow> _game;
    glm::vec2 _tapPosition{0.0f};  // screen pixels, where the press began
    glm::vec2 _swipeDelta{0.0f};   // screen pixels, from the press to the pointer now
    float _deadZone = 80.0f;       // screen pixels a press must travel to count as a swipe
    bool _isSwiping = false;
    bool _isMobile = false;
    Model::GameState _gameState = Model::GameState::None;
};

}  // namespace Game::Model
