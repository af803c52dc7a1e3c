#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// The 3-D card flip: turns the camera round the target, given as start angles and changes in
// degrees. The angles go onto the node (Node::setOrbitAngles) and the renderer draws them;
// the radius has no effect in a flat picture and is kept only so the action reverses and
// clones whole.
class OrbitCamera : public ActionInterval {
public:
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                               float angleX, float deltaAngleX);

    OrbitCamera* clone() const override;
    // From the end angles back to the start ones.
    OrbitCamera* reverse() const override;

    void update(float t) override;

    float getRadius() const { return m_radius; }
    float getDeltaRadius() const { return m_deltaRadius; }
    float getAngleZ() const { return m_angleZ; }
    float getDeltaAngleZ() const { return m_deltaAngleZ; }
    float getAngleX() const { return m_angleX; }
    float getDeltaAngleX() const { return m_deltaAngleX; }

private:
    OrbitCamera(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ, float angleX,
                float deltaAngleX)
        : ActionInterval(duration), m_radius(radius), m_deltaRadius(deltaRadius), m_angleZ(angleZ),
          m_deltaAngleZ(deltaAngleZ), m_angleX(angleX), m_deltaAngleX(deltaAngleX)
    {
    }

    float m_radius;
    float m_deltaRadius;
    float m_angleZ;
    float m_deltaAngleZ;
    float m_angleX;
    float m_deltaAngleX;
};

} // namespace engine
