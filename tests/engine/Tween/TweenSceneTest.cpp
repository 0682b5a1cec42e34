/*
 * Runs tweens on the Transform of a real scene object and follows them through the object's
 * removal. Destroying only marks the end: the transform keeps answering, and its tweens keep
 * running, until the scene's EndOfFrame.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "engine/Scene/Transform.h"
#include "engine/Tween/Tweens.h"
#include "tests/engine/TweenTestTarget.h"

namespace Engine::Testing {
namespace {

// Checked while compiling: a Transform offers the members these shortcuts need, and lacks those
// for anchored position and colour.
static_assert(LocalPositionTarget<Transform> && LocalScaleTarget<Transform> &&
              LocalRotationTarget<Transform>);
static_assert(!AnchoredPositionTarget<Transform> && !ColorTarget<Transform>);

class TweenScene : public TweenTest {
  protected:
    void TearDown() override {
        // The base goes first, while the transforms that tweens may point to still exist.
        TweenTest::TearDown();
        Scene::Active().Clear();
    }
};

TEST_F(TweenScene, ATransformTweenRunsUntilItsObjectIsRemovedAtTheEndOfTheFrame) {
    GameObject* lamp = GameObject::Create("Lamp");
    Transform& transform = lamp->GetTransform();
    const Tween move =
        Tweens::LocalMoveTo(transform, glm::vec3(0.0f, 2.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    Tweens::ScaleTo(transform, 2.0f, 1.0f);
    Tweens::Update(0.5f);
    EXPECT_EQ(transform.LocalPosition(), glm::vec3(0.0f, 1.0f, 0.0f));

    Scene::Destroy(lamp);
    Tweens::Update(0.25f);  // a destroyed object still answers until the end of the frame
    EXPECT_EQ(transform.LocalPosition(), glm::vec3(0.0f, 1.5f, 0.0f));

    Scene::Active().EndOfFrame();
    // From here on lamp and transform dangle, so the test goes on through the handle and the
    // library alone.
    EXPECT_FALSE(move.IsActive());
    Tweens::Update(1.0f);  // the sanitizer build catches any write to the removed transform
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
}  // namespace Engine::Testing
