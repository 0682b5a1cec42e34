/*
 * Checks how an orthographic camera maps world points to the viewport and the screen and back,
 * which camera counts as the main one, and which sizes are refused. The mapping tests set the
 * screen size, place a camera in the active scene and compare projected points with values worked
 * out by hand, or send them there and back. Screen and scene outlive a single test, so the fixture
 * resets both afterwards.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/Core/Log.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"

namespace {

using Engine::Camera;
using Engine::GameObject;
using Engine::Screen;

class CameraTest : public ::testing::Test {
  protected:
    void TearDown() override {
        Engine::Scene::Active().Clear();
        Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
    }
    // The scene holds the new object, so the returned pointer must not be used after the scene is
    // cleared.
    static Camera* MakeCamera(glm::vec3 position, glm::vec3 euler, float size) {
        GameObject* object = GameObject::Create("camera");
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetLocalEulerAngles(euler);
        auto* camera = object->AddComponent<Camera>();
        camera->SetOrthographicSize(size);
        return camera;
    }
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The size is half the view's height in world units; the width follows the screen's aspect.
TEST_F(CameraTest, OrthographicSizeIsHalfTheHeightAndTheAspectComesFromTheScreen) {
    Screen::SetSize(1000, 2000);
    Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0}, 10.0f);
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.5f);
    // Half the height is 10 and the aspect 0.5, so half the width is 5. Viewport (0, 0) is the
    // bottom left corner and z is the depth from the camera: {5, -10, 3} lands in the bottom right
    // corner at depth 3 + 10 = 13.
    ExpectNear(camera->WorldToViewportPoint({0, 10, 0}), {0.5f, 1.0f, 10.0f});
    ExpectNear(camera->WorldToViewportPoint({5, -10, 3}), {1.0f, 0.0f, 13.0f});
    ExpectNear(camera->WorldToScreenPoint({-5, 0, 0}), {0.0f, 1000.0f, 10.0f});
    // Three quarters across and three quarters up: 0.75 × 1000 and 0.75 × 2000 pixels.
    ExpectNear(camera->WorldToScreenPoint({2.5f, 5, 0}), {750.0f, 1500.0f, 10.0f});
}

// A camera turned to look down on the map, as the game's is: points go to the viewport and back
// unchanged, whatever the screen.
TEST_F(CameraTest, WorldViewportAndScreenPointsRoundTrip) {
    const glm::ivec2 screens[] = {{1242, 2688}, {1080, 1920}, {1920, 1080}, {1, 1}};
    const glm::vec3 points[] = {{0, 0, 0}, {3.5f, 0.2f, -7.0f}, {-12.0f, 4.0f, 9.0f}};
    for (glm::ivec2 size : screens) {
        Screen::SetSize(size.x, size.y);
        Camera* camera = MakeCamera({1.0f, 20.0f, -8.0f}, {60.0f, 15.0f, 0.0f}, 9.24f);
        for (glm::vec3 point : points) {
            const glm::vec3 viewport = camera->WorldToViewportPoint(point);
            ExpectNear(camera->ViewportToWorldPoint(viewport), point);
            const glm::vec3 screen = camera->WorldToScreenPoint(point);
            ExpectNear(camera->ScreenToWorldPoint(screen), point);
            // Pixel coordinates can run into the thousands, where floats are coarser, hence the
            // wider tolerance.
            EXPECT_NEAR(screen.x, viewport.x * static_cast<float>(size.x), 1e-2f);
            EXPECT_NEAR(screen.y, viewport.y * static_cast<float>(size.y), 1e-2f);
        }
        // The viewport's depth is the distance along the camera's forward axis.
        const glm::vec3 ahead = camera->GetTransform().Position() + camera->GetTransform().Forward() * 6.0f;
        ExpectNear(camera->WorldToViewportPoint(ahead), {0.5f, 0.5f, 6.0f});
        Engine::Scene::Active().Clear();
    }
}

TEST_F(CameraTest, TheCameraIgnoresItsObjectsScale) {
    Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0}, 5.0f);
    camera->GetTransform().SetLocalScale({3.0f, 0.5f, 2.0f});
    // On a square screen half the width equals half the height, 5, so {5, 5, 0} is the top right
    // corner. If the object's scale entered the view, the point would land elsewhere.
    Screen::SetSize(1000, 1000);
    ExpectNear(camera->WorldToViewportPoint({5, 5, 0}), {1.0f, 1.0f, 10.0f});
}

TEST_F(CameraTest, MainIsTheFirstEnabledCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera({}, {}, 5.0f);
    Camera* second = MakeCamera({}, {}, 5.0f);
    EXPECT_EQ(Camera::Main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    // Enabling a camera again puts it behind those already enabled: the order is that of enabling,
    // not of creation.
    first->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), second);
}

TEST_F(CameraTest, ASizeThatIsNotPositiveIsRefused) {
    Camera* camera = MakeCamera({}, {}, 7.0f);
    Engine::LogCapture log;
    // Zero is refused just like a negative size; each call logs one error and the earlier 7 stays.
    camera->SetOrthographicSize(0.0f);
    camera->SetOrthographicSize(-3.0f);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 7.0f);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "orthographic size must be a positive number"), 2);
}

}  // namespace
