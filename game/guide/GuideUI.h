#pragma once

#include "engine/core/Math.h"
#include "game/ui/BaseLayer.h"

#include <string>

namespace engine {
class Button;
class ClippingNode;
class Event;
class EventListenerTouchOneByOne;
class ImageView;
class Node;
class Sprite;
class Text;
class Touch;
} // namespace engine

// The tutorial overlay: darkens the whole screen but for a hole shaped like the layout's
// "Mask" picture, with a pulsing light at the hole and a guide character whose bubble holds
// one text. Every touch is claimed; one that counts posts "NOTIFACATION_GUIDE" (no object).
// What a touch means is up to whoever observes that notification.
class GuideUI : public BaseLayer {
public:
    static constexpr int CLIPPING_Z = 0;
    static constexpr int LAYOUT_Z = 10;
    static constexpr float READY_DELAY = 0.3f;
    static constexpr float TEXT_FADE_SECONDS = 0.3f;
    static constexpr float TEXT_WIDTH_SHARE = 0.8f;
    static constexpr float STENCIL_ALPHA_THRESHOLD = 0.1f;
    static constexpr uint8_t DIM_OPACITY = 180;

    // Autoreleased; null when the layer cannot be initialised or the layout does not load.
    // text is shown as given.
    // inHoleOnly: only a touch inside the mask's box counts. closeOnTouch: a counted touch
    // removes the overlay (before the notification goes out).
    static GuideUI* create(const std::string& layoutFile, const std::string& text, bool inHoleOnly, bool closeOnTouch);
    ~GuideUI() override;

    bool init(const std::string& layoutFile, const std::string& text, bool inHoleOnly, bool closeOnTouch);
    // Loads the layout and builds the text, the bubble, the dimming with its hole and the
    // touch listener. False when the layout does not load; nodes it lacks are left out
    // (logged), and without a mask picture the dimming has no hole and any touch counts.
    bool addCsbNode(const std::string& layoutFile, const std::string& text);
    // Bubble height = its layout height + one line height for every line past the first; the
    // bubble group takes the text's y.
    void refreshTextAnimationNode();
    // Rewraps the text at width and sizes its area to match; the bubble keeps its fit.
    void setTextMaxWidth(float width);
    // The hole, light and light animation go to target's position.
    void setMaskPost(engine::Button* target);
    // point is in the space of the light's parent.
    void setStencilPostion(const engine::Vec2& point);
    // Text and bubble group 1.5 light heights below the light.
    void setTextAtLightDown();
    void setTextPostY(float y);
    // Fades the text out, swaps it, fades it in and refits the bubble; touches wait meanwhile.
    void chgTextMgr(const std::string& text);

    // The hole's shape in the clipping node.
    engine::Node* getStencil() const;
    // The layout's optional "Arrow" and "Frame"; null when it has none.
    engine::Node* getArrow();
    engine::Node* getFrame();
    void close();

    void onExit() override;

protected:
    GuideUI() = default;

private:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    engine::EventListenerTouchOneByOne* m_touchListener = nullptr; // retained
    // Layout nodes, owned by the layout; null when the layout lacks them (the mask also when
    // it has no picture).
    engine::Sprite* m_mask = nullptr;
    engine::Node* m_light = nullptr;
    engine::Node* m_lightNode = nullptr;
    engine::Text* m_text = nullptr;
    engine::ClippingNode* m_clippingNode = nullptr;
    engine::Node* m_textAnimationNode = nullptr;
    engine::ImageView* m_bubble = nullptr;
    float m_textBgBaseHeight = 0;

public:
    // Public so that a tutorial may change them while the overlay is shown.
    bool m_isCloseOnTouch = false;
    bool m_isInHoleOnly = false;

private:
    // False while touches are ignored: the first 0.3 s, and during a text change.
    bool m_isReady = false;
};
