#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {

// Only exact fit: the design canvas is stretched over the whole frame, no borders.
enum class ResolutionPolicy { EXACT_FIT };

// The surface the game is shown on. The frame is in device pixels with the origin at the top
// left (as windows and mice report it); the design canvas has its origin at the bottom left.
class GLView : public Ref {
public:
    const std::string& getViewName() const { return m_viewName; }

    const Size& getFrameSize() const { return m_frameSize; }
    virtual void setFrameSize(float width, float height);

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return m_designSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    // Exact fit shows the whole design canvas.
    Size getVisibleSize() const { return m_designSize; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    float getScaleX() const;
    float getScaleY() const;

    Vec2 frameToDesign(const Vec2& framePoint) const;
    Vec2 designToFrame(const Vec2& designPoint) const;

protected:
    explicit GLView(std::string viewName);

private:
    std::string m_viewName;
    Size m_frameSize;
    Size m_designSize;
    ResolutionPolicy m_policy = ResolutionPolicy::EXACT_FIT;
};

// A view without a window: tests and the headless runner. Its frame is the design size
// until set otherwise.
class GLViewHeadless : public GLView {
public:
    static GLViewHeadless* create(const std::string& viewName);

private:
    explicit GLViewHeadless(const std::string& viewName) : GLView(viewName) {}
};

} // namespace engine
