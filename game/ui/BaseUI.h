#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
class RenderTexture;
} // namespace engine

// The mixin every screen carries: no data, no virtual operations; the screenshot of the share
// buttons.
class BaseUI {
public:
    using SaveCallback = std::function<void(engine::RenderTexture* target, const std::string& fullPath)>;

    static constexpr float SCREENSHOT_WAIT = 0.8f;

    // Covers the running scene with a dimmed, touch-swallowing layer and a turning spinner;
    // 0.8 s later removes it, draws node into a render target of its content size and saves it
    // as the PNG fileName in the writable path, then calls callback. node is kept alive until
    // then, and the wait goes on when the scene is replaced meanwhile.
    static void saveToFile(engine::Node* node, const std::string& fileName, SaveCallback callback);
    // Claims every touch that reaches node's place in the scene graph, so that nothing under
    // node hears of it; the listener goes with node.
    static void swallowTouches(engine::Node* node);
};
