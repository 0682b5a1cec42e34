#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

#include "engine/Core/Color.h"
#include "engine/Scene/Component.h"

namespace Engine {

// The game's view of the scene: an orthographic camera at its object's position, looking along the
// object's forward axis (+z) with the object's up (+y) at the top of the screen. The object's scale
// is ignored.
//
// The view is OrthographicSize world units from its centre to the top edge, and Aspect (the screen's
// width over its height) times that to the right edge; it shows what lies between NearClipPlane and
// FarClipPlane in front of the camera.
//
// Points:
// - viewport: x and y from 0 to 1 across the view, from the bottom-left corner; z is the distance in
//   front of the camera in world units;
// - screen: x and y in pixels of the screen (Screen::Width × Screen::Height), from the bottom-left
//   corner, as the input reports the pointer; z as for viewport points.
class Camera final : public Component {
  public:
    Camera() = default;
    std::string_view TypeName() const override { return "Camera"; }
    // "_orthographicSize", "_nearClipPlane", "_farClipPlane", "_backgroundColor".
    void Fields(FieldVisitor& visitor) override;

    float OrthographicSize() const { return _orthographicSize; }
    // A size that is not a positive number is refused with an error (the view would collapse).
    void SetOrthographicSize(float size);
    // Width over height of the screen; 1 when the screen has no size yet.
    float Aspect() const;
    float NearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float distance) { _nearClipPlane = distance; }
    float FarClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float distance) { _farClipPlane = distance; }
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color color) { _backgroundColor = color; }
    int PixelWidth() const;
    int PixelHeight() const;

    // World space to the camera's own space: origin at the camera, +x right, +y up, +z forward.
    glm::mat4 WorldToCameraMatrix() const;

    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;

    // The camera that draws the scene: the first camera enabled (of those still enabled); nullptr when
    // there is none.
    static Camera* Main();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool ReceivesFrameCallbacks() const override { return false; }
    static std::vector<Camera*>& EnabledCameras();

    float _orthographicSize = 5.0f;  // world units from the centre of the view to its top edge
    float _nearClipPlane = 0.3f;     // world units in front of the camera
    float _farClipPlane = 1000.0f;   // world units in front of the camera
    Color _backgroundColor{0.11f, 0.13f, 0.2f, 1.0f};  // the night sky behind the map
};

}  // namespace Engine
