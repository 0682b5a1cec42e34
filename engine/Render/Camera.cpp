/*
 * Converts points between world, viewport and screen space for an orthographic camera, and tracks
 * which cameras are enabled. Screen conversions are built on the viewport ones, scaled by the
 * pixel size. The enabled list is shared by all cameras, and its order decides which one is Main.
 */
#include "engine/Render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Core/Log.h"
#include "engine/Platform/Screen.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"

namespace Engine {

std::vector<Camera*>& Camera::EnabledCameras() {
    // Created on first use, so it exists whenever the first camera is enabled.
    static std::vector<Camera*> cameras;
    return cameras;
}

Camera* Camera::Main() {
    const auto& cameras = EnabledCameras();
    return cameras.empty() ? nullptr : cameras.front();
}

void Camera::OnEnable() {
    EnabledCameras().push_back(this);
}

void Camera::OnDisable() {
    // Erasing keeps the order of the rest, so the next oldest camera becomes Main. A camera
    // enabled again joins at the back.
    std::erase(EnabledCameras(), this);
}

void Camera::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    // Kept so that a bad value read below can be undone.
    const float authoredSize = _orthographicSize;
    visitor("_orthographicSize", _orthographicSize);
    visitor("_nearClipPlane", _nearClipPlane);
    visitor("_farClipPlane", _farClipPlane);
    visitor("_backgroundColor", _backgroundColor);
    // Written as a negated "greater than" so that NaN, which fails every comparison, is refused as
    // well.
    if (visitor.IsReading() && !(_orthographicSize > 0.0f && std::isfinite(_orthographicSize))) {
        Log::Error("A camera's orthographic size must be a positive number, found {}; kept {}",
                   _orthographicSize, authoredSize);
        _orthographicSize = authoredSize;
    }
}

void Camera::SetOrthographicSize(float size) {
    if (!(size > 0.0f && std::isfinite(size))) {
        Log::Write(LogLevel::Error,
                   fmt::format("A camera's orthographic size must be a positive number, not {}; kept {}",
                               size, _orthographicSize),
                   &GetGameObject());
        return;
    }
    _orthographicSize = size;
}

int Camera::PixelWidth() const {
    return std::max(Screen::Width(), 1);
}

int Camera::PixelHeight() const {
    return std::max(Screen::Height(), 1);
}

float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    const Transform& transform = GetTransform();
    // Built from position and rotation alone, which is what leaves the object's scale out.
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), transform.Position()) * glm::mat4_cast(transform.Rotation());
    return glm::inverse(cameraToWorld);
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    const glm::vec3 local = glm::vec3(WorldToCameraMatrix() * glm::vec4(world, 1.0f));
    const float halfHeight = _orthographicSize;
    const float halfWidth = _orthographicSize * Aspect();
    // Dividing by the full extent maps the view to 0..1. With size 5 and aspect 0.5 the half width
    // is 2.5, so a local x of 2.5 gives 0.5 + 2.5 / 5 = 1, the right edge.
    return {0.5f + local.x / (2.0f * halfWidth), 0.5f + local.y / (2.0f * halfHeight), local.z};
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
    const float halfHeight = _orthographicSize;
    const float halfWidth = _orthographicSize * Aspect();
    // Undoes WorldToViewportPoint step by step: a viewport x of 1 with a half width of 2.5 gives
    // local x 2.5.
    const glm::vec3 local{(viewport.x - 0.5f) * 2.0f * halfWidth, (viewport.y - 0.5f) * 2.0f * halfHeight,
                          viewport.z};
    const Transform& transform = GetTransform();
    return transform.Position() + transform.Rotation() * local;
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec3 viewport = WorldToViewportPoint(world);
    return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()),
            viewport.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(PixelWidth()),
                                 screen.y / static_cast<float>(PixelHeight()), screen.z});
}

}  // namespace Engine
