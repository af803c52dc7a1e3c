#pragma once

#include "engine/core/Math.h"
#include "engine/scene/GLView.h"

#include <string>

namespace desktop {

// The view of a desktop window: the design canvas shown as large as fits, centred, with its
// own aspect kept (bars fill the rest). The frame size is that of the shown canvas, so the
// view's frame-to-design mapping holds once a window point is made relative to it.
class DesktopView : public engine::GLView {
public:
    // Autoreleased.
    static DesktopView* create(const std::string& viewName, int windowWidth, int windowHeight);

    void fitWindow(int windowWidth, int windowHeight);
    // Where the canvas is shown, in window pixels from the top-left corner.
    const engine::Rect& getViewport() const { return m_viewport; }
    // A window point (top-left origin, y down) in design coordinates (bottom-left origin).
    engine::Vec2 windowToDesign(const engine::Vec2& windowPoint) const;

private:
    explicit DesktopView(const std::string& viewName) : GLView(viewName) {}

    engine::Rect m_viewport;
};

} // namespace desktop
