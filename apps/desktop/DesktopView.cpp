/*
 * Fits the design canvas into a window and maps window points back onto it. fitWindow has to run
 * again when the window's size changes, because windowToDesign uses the viewport it last stored.
 */
#include "apps/desktop/DesktopView.h"

#include <algorithm>
#include <cmath>

namespace desktop {

DesktopView* DesktopView::create(const std::string& viewName, int windowWidth, int windowHeight)
{
    auto* view = new DesktopView(viewName);
    view->fitWindow(windowWidth, windowHeight);
    view->autorelease();
    return view;
}

void DesktopView::fitWindow(int windowWidth, int windowHeight)
{
    const float designWidth = getDesignResolutionSize().width;
    const float designHeight = getDesignResolutionSize().height;
    // The tighter side decides: a 640 by 960 design in a 1280 by 960 window gets min(2, 1) = 1 and
    // a viewport 640 wide starting at x 320.
    const float scale = std::max(0.0f, std::min(windowWidth / designWidth, windowHeight / designHeight));
    const float width = std::max(1.0f, std::round(designWidth * scale));
    const float height = std::max(1.0f, std::round(designHeight * scale));
    m_viewport =
        engine::Rect(std::floor((windowWidth - width) / 2), std::floor((windowHeight - height) / 2), width, height);
    setFrameSize(width, height);
}

engine::Vec2 DesktopView::windowToDesign(const engine::Vec2& windowPoint) const
{
    return frameToDesign({windowPoint.x - m_viewport.origin.x, windowPoint.y - m_viewport.origin.y});
}

} // namespace desktop
