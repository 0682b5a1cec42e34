/*
 * Polls the pointer once per update and turns a long enough movement into a single swipe for the
 * level flow. Update records where a press begins, CheckSwipe measures the distance from there,
 * SendSwipe picks the direction, and ResetSwipe ends the gesture. _isSwiping links these steps:
 * while it is false, the measured distance stays zero.
 */
#include "game/Model/InputModel.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/Input/Input.h"
#include "engine/Platform/Application.h"
#include "game/Model/Drag.h"
#include "korvel/Model/Models.h"

namespace Game::Model {

using Engine::Input;

Korvel::Model::BaseModel& InputModel::Init() {
    // Looked up once and held weakly, so the level flow must be in Models before this runs.
    _game = Korvel::Model::Models::Get<ILevelFlow>();
    _gameState = Model::GameState::Play;
    _isMobile = Engine::Application::IsMobilePlatform();
    return BaseModel::Init();
}

void InputModel::Update(float deltaTime) {
    if (_gameState != Model::GameState::Play) {
        return;
    }
    if (_isMobile) {
        if (Input::TouchCount() > 0) {
            const Engine::Touch& touch = Input::GetTouch(0);
            if (touch.Phase == Engine::TouchPhase::Began) {
                _isSwiping = true;
                _tapPosition = touch.Position;
            } else if (touch.Phase == Engine::TouchPhase::Ended ||
                       touch.Phase == Engine::TouchPhase::Canceled) {
                // A release is handled before CheckSwipe, so movement that first shows up in the
                // release frame is not counted.
                ResetSwipe();
            }
        }
    } else if (Input::GetMouseButtonDown(0)) {
        _isSwiping = true;
        _tapPosition = Input::MousePosition();
    } else if (Input::GetMouseButtonUp(0)) {
        ResetSwipe();
    }
    CheckSwipe();
    BaseModel::Update(deltaTime);
}

void InputModel::CheckSwipe() {
    // Starting from zero keeps an old distance from being sent again when no press is being
    // followed.
    _swipeDelta = glm::vec2(0.0f);
    if (_isSwiping) {
        if (!_isMobile && Input::GetMouseButton(0)) {
            _swipeDelta = Input::MousePosition() - _tapPosition;
        } else if (Input::TouchCount() > 0) {
            _swipeDelta = Input::GetTouch(0).Position - _tapPosition;
        }
    }
    // The limit itself is not enough: 80 pixels sends nothing. A press at (100, 100) dragged to
    // (190, 130) gives (90, 30), about 95 pixels long, and since 90 exceeds 30 it goes out as
    // Right.
    if (glm::length(_swipeDelta) > _deadZone) {
        SendSwipe(_swipeDelta);
        ResetSwipe();
    }
}

void InputModel::SendSwipe(glm::vec2 delta) {
    SwipeType swipe;
    if (std::abs(delta.x) > std::abs(delta.y)) {
        swipe = delta.x > 0.0f ? SwipeType::Right : SwipeType::Left;
    } else {
        // Screen y grows upwards: an upward swipe is Forward. Exact diagonals count as vertical.
        swipe = delta.y > 0.0f ? SwipeType::Forward : SwipeType::Back;
    }
    if (const std::shared_ptr<ILevelFlow> game = _game.lock()) {
        game->Swipe(swipe);
    }
}

void InputModel::ResetSwipe() {
    _isSwiping = false;
    _tapPosition = glm::vec2(0.0f);
    _swipeDelta = glm::vec2(0.0f);
}

void InputModel::CheckDrag() {
    DragType type;
    if (Input::GetMouseButtonDown(0)) {
        type = DragType::Down;
    } else if (Input::GetMouseButton(0)) {
        type = DragType::Hold;
    } else if (Input::GetMouseButtonUp(0)) {
        type = DragType::Up;
    } else {
        return;
    }
    const glm::vec2 mouse = Input::MousePosition();
    [[maybe_unused]] const Drag drag(glm::vec3(mouse, 0.0f), type);
}

}  // namespace Game::Model
