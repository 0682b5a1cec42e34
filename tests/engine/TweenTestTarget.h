#pragma once

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/Core/Color.h"
#include "engine/Core/Object.h"
#include "engine/Tween/Tweens.h"

namespace Engine::Testing {

// Stands in for the scene's transforms, UI rectangles and images: an engine object with every
// property the shortcut tweens drive, counting the writes.
class TweenTestTarget final : public Object {
  public:
    glm::vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(glm::vec3 value) {
        _localPosition = value;
        ++Writes;
    }
    glm::vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(glm::vec2 value) {
        _anchoredPosition = value;
        ++Writes;
    }
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(glm::vec3 value) {
        _localScale = value;
        ++Writes;
    }
    glm::quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(glm::quat value) {
        _localRotation = value;
        ++Writes;
    }
    Engine::Color Color() const { return _color; }
    void SetColor(Engine::Color value) {
        _color = value;
        ++Writes;
    }

    int Writes = 0;

  private:
    glm::vec3 _localPosition{0.0f};
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec3 _localScale{1.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Color _color;
};

// Every tween test starts and ends with no tween alive and the shake random source seeded.
class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Tweens::KillAll();
        Tweens::SetRandomSeed(7);
    }
    void TearDown() override { Tweens::KillAll(); }

    // Runs the library's own clock for `seconds` in frames of `frame` seconds.
    static void RunNormal(float seconds, float frame = 1.0f / 60.0f) {
        for (float t = 0.0f; t < seconds - 1e-6f; t += frame) {
            Tweens::Update(frame);
        }
    }
};

static_assert(LocalPositionTarget<TweenTestTarget> && AnchoredPositionTarget<TweenTestTarget> &&
              LocalScaleTarget<TweenTestTarget> && LocalRotationTarget<TweenTestTarget> &&
              ColorTarget<TweenTestTarget>);

}  // namespace Engine::Testing
