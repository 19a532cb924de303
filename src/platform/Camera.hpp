#pragma once

#include "platform/Color.hpp"
#include "platform/Component.hpp"
#include "platform/Ray.hpp"
#include "platform/Vector2.hpp"
#include "platform/Vector3.hpp"

namespace pirrowick::engine {

enum class Projection { Perspective, Orthographic };

/// The scene camera: looks along its transform's forward axis and converts between screen points
/// (pixels, origin bottom-left, see `Input`) and the world. Pointer picking and the frame driver's
/// taps both go through `screenPointToRay` of the main camera (`Scene::mainCamera`).
class Camera final : public Component {
public:
    Projection projection() const { return m_projection; }
    void setProjection(Projection p) { m_projection = p; }
    /// Vertical field of view in degrees (perspective).
    float fieldOfView() const { return m_fieldOfViewDeg; }
    void setFieldOfView(float degrees) { m_fieldOfViewDeg = degrees; }
    /// Half the view's height in world units (orthographic).
    float orthographicSize() const { return m_orthographicSize; }
    void setOrthographicSize(float size) { m_orthographicSize = size; }
    float nearClip() const { return m_near; }
    float farClip() const { return m_far; }
    void setClipPlanes(float nearDistance, float farDistance) {
        m_near = nearDistance;
        m_far = farDistance;
    }
    bool isMain() const { return m_main; }
    void setMain(bool main) { m_main = main; }
    Color backgroundColor() const { return m_background; }
    void setBackgroundColor(Color c) { m_background = c; }

    /// Screen size in pixels (the engine's screen size).
    Vector2 screenSize() const;
    /// The ray from the camera through a screen point.
    Ray screenPointToRay(Vector2 screenPoint) const;
    /// x, y: the screen point in pixels; z: the distance in front of the camera along its axis.
    Vector3 worldToScreenPoint(Vector3 world) const;
    /// The world point at screen point (x, y) and distance z in front of the camera.
    Vector3 screenToWorldPoint(Vector3 screen) const;

    std::unique_ptr<Component> clone() const override { return std::make_unique<Camera>(*this); }

private:
    Projection m_projection = Projection::Perspective;
    float m_fieldOfViewDeg = 60.0f;
    float m_orthographicSize = 5.0f;
    float m_near = 0.3f;
    float m_far = 1000.0f;
    bool m_main = true;
    Color m_background = Color(0.1f, 0.1f, 0.15f, 1.0f);
};

} // namespace pirrowick::engine
