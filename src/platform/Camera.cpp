#include "platform/Camera.h"
#include "platform/TypeBuilder.h"

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "platform/Scene.h"

namespace Platform {

void Camera::SetFieldOfView(float degrees) {
    if (degrees > 0.0f && degrees < 180.0f) fieldOfView = degrees;
}

void Camera::SetClipPlanes(float nearMetres, float farMetres) {
    if (nearMetres > 0.0f && farMetres > nearMetres) {
        nearClip = nearMetres;
        farClip = farMetres;
    }
}

void Camera::SetViewportSize(const Vec2& pixels) {
    if (pixels.x > 0.0f && pixels.y > 0.0f) viewportSize = pixels;
}

Mat4 Camera::ViewMatrix() const {
    // Scale of the camera's object is no part of the view.
    const Mat4 cameraToWorld = glm::translate(Mat4(1.0f), Object().Position()) * glm::mat4_cast(Object().Rotation());
    return glm::inverse(cameraToWorld);
}

Mat4 Camera::ViewProjectionMatrix() const {
    ViewProjectionCache& c = cached;
    const std::uint64_t stamp = Object().TransformStamp();
    if (!c.valid || c.transformStamp != stamp || c.fieldOfView != fieldOfView || c.nearClip != nearClip ||
        c.farClip != farClip || c.viewportSize != viewportSize) {
        c = {true, stamp, fieldOfView, nearClip, farClip, viewportSize, ProjectionMatrix() * ViewMatrix()};
    }
    return c.matrix;
}

Mat4 Camera::ProjectionMatrix() const {
    // Camera space is left-handed with +z ahead, so the left-handed GL projection keeps +x
    // on the right of the screen without a mirror.
    return glm::perspectiveLH_NO(VerticalFieldOfView() * Math::DEG_TO_RAD, Aspect(), nearClip, farClip);
}

float Camera::VerticalFieldOfView() const {
    const float aspect = Aspect();
    if (aspect >= WIDE_ASPECT) return fieldOfView;
    // Narrower than a wide screen, the view keeps a wide screen's width down to 4:3 (a tablet
    // sees the lane's sides as a phone does), then narrows back to the authored angle at a
    // square; in portrait the authored angle spans the width.
    const float halfShort = std::tan(fieldOfView * 0.5f * Math::DEG_TO_RAD);
    float halfWidth = halfShort;
    if (aspect >= TABLET_ASPECT)
        halfWidth = halfShort * WIDE_ASPECT;
    else if (aspect > 1.0f)
        halfWidth = halfShort * (1.0f + (WIDE_ASPECT - 1.0f) * (aspect - 1.0f) / (TABLET_ASPECT - 1.0f));
    return 2.0f * std::atan(halfWidth / aspect) * Math::RAD_TO_DEG;
}

ScreenPoint Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec4 clip = ViewProjectionMatrix() * Vec4(world, 1.0f);
    // In this projection w is the depth along the camera's forward axis.
    const float depth = clip.w;
    // A point in the camera's own plane would divide by zero: keep it finite, far off screen.
    constexpr float MIN_DEPTH = 1e-6f;
    const float w = std::fabs(depth) < MIN_DEPTH ? (depth < 0.0f ? -MIN_DEPTH : MIN_DEPTH) : depth;
    const Vec2 ndc(clip.x / w, clip.y / w);
    ScreenPoint out;
    out.position = {(ndc.x + 1.0f) * 0.5f * viewportSize.x, (1.0f - ndc.y) * 0.5f * viewportSize.y};
    out.depth = depth;
    out.behindCamera = depth <= 0.0f;
    return out;
}

Ray Camera::ScreenPointToRay(const Vec2& pixels) const {
    const Vec2 ndc(pixels.x / viewportSize.x * 2.0f - 1.0f, 1.0f - pixels.y / viewportSize.y * 2.0f);
    const Mat4 inverse = glm::inverse(ViewProjectionMatrix());
    Vec4 nearPoint = inverse * Vec4(ndc, -1.0f, 1.0f);
    Vec4 farPoint = inverse * Vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {Vec3(nearPoint), glm::normalize(Vec3(farPoint - nearPoint))};
}

Camera* Camera::Main(const Scene& scene) {
    const std::vector<Camera*> cameras = scene.FindObjectsOfType<Camera>();
    for (Camera* c : cameras)
        if (c->Object().CompareTag("MainCamera")) return c;
    return cameras.empty() ? nullptr : cameras.front();
}

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClip", &Camera::nearClip);
    t.Field("farClip", &Camera::farClip);
    t.Limit([](const Camera& c, DataIssues& issues) {
        if (!(c.fieldOfView > 0.0f && c.fieldOfView < 180.0f))
            issues.Fail("/fieldOfView", "degrees between 0 and 180 are expected");
        if (!(c.nearClip > 0.0f)) issues.Fail("/nearClip", "a distance above zero metres is expected");
        if (!(c.farClip > c.nearClip)) issues.Fail("/farClip", "a distance beyond nearClip is expected");
    });
}

}  // namespace Platform
