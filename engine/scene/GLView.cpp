/*
 * Converts points between the frame, counted down from the top, and the design canvas, counted up
 * from the bottom, with separate x and y scales.
 */
#include "engine/scene/GLView.h"

namespace engine {

namespace {

constexpr Size kDefaultDesignSize{640, 1136};

} // namespace

GLView::GLView(std::string viewName)
    : m_viewName(std::move(viewName)), m_frameSize(kDefaultDesignSize), m_designSize(kDefaultDesignSize)
{
}

void GLView::setFrameSize(float width, float height)
{
    m_frameSize = Size(width, height);
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    // Refusing these keeps the divisors in getScaleX and getScaleY above zero; the old size and
    // policy stay.
    if (width <= 0 || height <= 0) {
        return;
    }
    m_designSize = Size(width, height);
    m_policy = policy;
}

float GLView::getScaleX() const
{
    return m_frameSize.width / m_designSize.width;
}

float GLView::getScaleY() const
{
    return m_frameSize.height / m_designSize.height;
}

Vec2 GLView::frameToDesign(const Vec2& framePoint) const
{
    const float sx = getScaleX();
    const float sy = getScaleY();
    // A frame of zero width or height, which setFrameSize accepts, would mean dividing by zero
    // below.
    if (sx == 0 || sy == 0) {
        return Vec2::ZERO;
    }
    // With a 320x568 frame on the 640x1136 design both scales are 0.5, so frame (160, 142) becomes
    // (320, 1136 - 284) = (320, 852).
    return {framePoint.x / sx, m_designSize.height - framePoint.y / sy};
}

Vec2 GLView::designToFrame(const Vec2& designPoint) const
{
    return {designPoint.x * getScaleX(), (m_designSize.height - designPoint.y) * getScaleY()};
}

GLViewHeadless* GLViewHeadless::create(const std::string& viewName)
{
    auto* view = new GLViewHeadless(viewName);
    view->autorelease();
    return view;
}

} // namespace engine
