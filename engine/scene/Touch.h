#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

// One finger on the screen, from its touch-down to its release. Locations are in design
// coordinates (640x1136, origin bottom-left, y up).
class Touch : public Ref {
public:
    Touch(int id, const Vec2& location);

    int getID() const { return m_id; }
    const Vec2& getLocation() const { return m_location; }
    // The location before the last move (the start location until the first move).
    const Vec2& getPreviousLocation() const { return m_previousLocation; }
    const Vec2& getStartLocation() const { return m_startLocation; }
    // Movement of the last step: location - previous location.
    Vec2 getDelta() const { return m_location - m_previousLocation; }

    void moveTo(const Vec2& location);

private:
    int m_id;
    Vec2 m_location;
    Vec2 m_previousLocation;
    Vec2 m_startLocation;
};

} // namespace engine
