#pragma once

#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace test {

// Draws the director's frames as the game does (only the tiles that changed) and, beside each,
// a full redraw of the same scene into a canvas of its own, comparing the two pixel for pixel.
class RedrawCheck {
public:
    // Replaces the director's frame drawer until the check goes.
    void install()
    {
        engine::Director::getInstance().setFrameDrawer([this](engine::Scene* scene) {
            engine::Renderer& renderer = engine::Renderer::getInstance();
            renderer.drawChanges(scene);
            renderer.drawSceneOn(m_full, scene);
            ++m_frames;
            const engine::Canvas& drawn = renderer.getFrameBuffer();
            const std::size_t pixels = static_cast<std::size_t>(drawn.getWidth()) * drawn.getHeight();
            if (std::memcmp(drawn.getPixels(), m_full.getPixels(), pixels * 4) == 0) {
                return;
            }
            if (m_differing++ == 0) {
                std::size_t i = 0;
                while (drawn.getPixels()[i] == m_full.getPixels()[i]) {
                    ++i;
                }
                m_firstDifference = "frame " + std::to_string(m_frames) + ", pixel (" +
                                    std::to_string(i % drawn.getWidth()) + ", " + std::to_string(i / drawn.getWidth()) +
                                    ")";
            }
        });
    }
    ~RedrawCheck() { engine::Renderer::getInstance().install(); }

    long frames() const { return m_frames; }
    long differingFrames() const { return m_differing; }
    // Where the first differing frame differs first ("" when none did).
    const std::string& firstDifference() const { return m_firstDifference; }

private:
    engine::Canvas m_full{engine::Canvas::FRAME_WIDTH, engine::Canvas::FRAME_HEIGHT};
    long m_frames = 0;
    long m_differing = 0;
    std::string m_firstDifference;
};

} // namespace test
