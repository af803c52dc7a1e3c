/*
 * Builds a dimmed screen with a hole, a light and a text bubble, and turns counted touches into
 * notifications. init builds everything through addCsbNode and then holds touches back for a
 * moment; chgTextMgr holds them back again while the text fades. The layout's mask stays hidden
 * and serves as the touch area, while a copy of its picture in the clipping node cuts the visible
 * hole. Moving the hole therefore means moving both, together with the light.
 */
#include "game/guide/GuideUI.h"

#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/platform/Language.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Event.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Touch.h"
#include "engine/texture/SpriteFrame.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/data/GameConstants.h"
#include "game/ui/Initialised.h"
#include "game/ui/LayoutParts.h"
#include "game/ui/UIHelper.h"

#include <algorithm>

namespace {

constexpr const char* LIGHT_TIMELINE = "guide_light_node.csb";
constexpr const char* GIRL_TIMELINE = "guide_girl_node.csb";
constexpr const char* READY_KEY = "GuideUI.ready";

float fontSizeForLanguage()
{
    return engine::Language::getInstance().current() == engine::LanguageType::Chinese ? 32.0f : 24.0f;
}

// Wraps text at width in an area one line taller than the text needs. A text area's width
// decides the wrapping while one is set, so the old area goes first.
void wrapText(engine::Text* text, float width)
{
    text->setTextAreaSize(engine::Size::ZERO);
    // Set before the line count is asked for, since the count depends on this width. Three lines
    // of height 64 then give an area 4 * 64 = 256 high.
    text->setMaxLineWidth(width);
    text->setTextAreaSize(
        engine::Size(width, text->getLineHeight() * static_cast<float>(text->getStringNumLines() + 1)));
}

// Runs file's timeline on node, looping from its first frame for as long as node lives.
void loopTimelineOn(engine::Node* node, const std::string& file)
{
    // Without the timeline file the node simply stays still.
    engine::ActionTimeline* timeline = UIHelper::createActionTimeline(file, "", false);
    if (!timeline)
        return;
    node->runAction(timeline);
    timeline->gotoFrameAndPlay(0, true);
}

} // namespace

GuideUI* GuideUI::create(const std::string& layoutFile, const std::string& text, bool inHoleOnly, bool closeOnTouch)
{
    return initialised(new GuideUI(), layoutFile, text, inHoleOnly, closeOnTouch);
}

GuideUI::~GuideUI()
{
    // Null when init stopped before the listener was made. The release here balances the retain in
    // addCsbNode.
    if (m_touchListener) {
        engine::EventDispatcher::getInstance().removeEventListener(m_touchListener);
        m_touchListener->release();
    }
}

bool GuideUI::init(const std::string& layoutFile, const std::string& text, bool inHoleOnly, bool closeOnTouch)
{
    if (!BaseLayer::init())
        return false;
    m_isInHoleOnly = inHoleOnly;
    m_isCloseOnTouch = closeOnTouch;
    if (!addCsbNode(layoutFile, text))
        return false;
    // The listener already exists at this point, so this flag alone keeps touches from counting
    // until the delay has passed.
    m_isReady = false;
    scheduleOnce([this](float) { m_isReady = true; }, READY_DELAY, READY_KEY);
    return true;
}

bool GuideUI::addCsbNode(const std::string& layoutFile, const std::string& text)
{
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();

    // Without its layout the overlay has nothing to show: no overlay, and the caller goes on.
    const LayoutParts parts(UIHelper::createCsbNode(layoutFile, "", true), layoutFile);
    engine::Node* layout = parts.root();
    if (!layout)
        return false;
    // LAYOUT_Z lies above CLIPPING_Z, so the light, the text and the bubble are drawn over the
    // dimming and not darkened by it.
    addChild(layout, LAYOUT_Z);

    // What the layout lacks is left out; a tutorial still counts its touches without it.
    m_lightNode = parts.get("LightNode");
    if (m_lightNode)
        loopTimelineOn(m_lightNode, LIGHT_TIMELINE);
    m_textAnimationNode = parts.get("TextAnimationNode");
    if (m_textAnimationNode)
        loopTimelineOn(m_textAnimationNode, GIRL_TIMELINE);

    // This node is the reference for placing the hole and the text; LightNode above only carries
    // the animation and follows it.
    m_light = parts.get("Light");
    m_text = parts.get<engine::Text>("GuideText");
    const float fontSize = fontSizeForLanguage();
    // 64 for Chinese, 48 for the other languages.
    const float lineHeight = 2 * fontSize;

    if (m_text) {
        m_text->setString(text);
        // Starts transparent, otherwise the fade-in would have nothing to show.
        m_text->setOpacity(0);
        m_text->runAction(engine::FadeIn::create(TEXT_FADE_SECONDS));
        m_text->setFontSize(fontSize);
        m_text->setLineHeight(lineHeight);
        // Comes after the font size and line height, because the wrapping and the area's height
        // are measured with them.
        wrapText(m_text, TEXT_WIDTH_SHARE * visible.width);
    }

    if (m_textAnimationNode) {
        // The larger ratio wins: a screen as wide as the design but 1.25 times as high scales the
        // group by 1.25.
        m_textAnimationNode->setScale(
            std::max(visible.width / engine::Director::DESIGN_WIDTH, visible.height / engine::Director::DESIGN_HEIGHT));
        const LayoutParts bubbleParts(m_textAnimationNode, layoutFile);
        m_bubble = bubbleParts.get<engine::ImageView>("TextBgImage");
        if (m_bubble) {
            m_bubble->setScale9Enabled(true);
            // Taken before the first refreshTextAnimationNode. That method stretches the bubble,
            // so a height read later would already include the extra lines and they would be added
            // twice.
            m_textBgBaseHeight = m_bubble->getContentSize().height;
        }
    }
    refreshTextAnimationNode();

    m_clippingNode = engine::ClippingNode::create();
    // Inverted, the node draws its children everywhere except where the stencil is, which makes
    // the stencil a hole in the dimming. The alpha threshold lets the hole follow the picture's
    // outline, not its whole rectangle.
    m_clippingNode->setInverted(true);
    m_clippingNode->setAlphaThreshold(STENCIL_ALPHA_THRESHOLD);
    addChild(m_clippingNode, CLIPPING_Z);

    // A mask without its picture has no shape to cut or to touch: the dimming then has no
    // hole, and a touch anywhere counts.
    if (auto* mask = parts.get<engine::Sprite>("Mask")) {
        // Being hidden does not change the bounding box, which onTouchBegan still tests.
        mask->setVisible(false);
        if (parts.need(mask->getSpriteFrame(), "\"Mask\" has no picture")) {
            m_mask = mask;
            engine::Sprite* stencil = engine::Sprite::createWithSpriteFrame(mask->getSpriteFrame());
            // The mask and the stencil have different parents, so the position goes through world
            // space.
            const engine::Vec2 maskWorld = mask->getParent()->convertToWorldSpace(mask->getPosition());
            stencil->setPosition(m_clippingNode->convertToNodeSpace(maskWorld));
            stencil->setRotation(mask->getRotation());
            m_clippingNode->setStencil(stencil);
        }
    }

    const engine::Size& layoutSize = layout->getContentSize();
    // Each side takes the larger value: a 640 by 1136 layout on a 720 by 1000 screen gives a 720
    // by 1136 layer.
    m_clippingNode->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, DIM_OPACITY),
                                                        std::max(layoutSize.width, visible.width),
                                                        std::max(layoutSize.height, visible.height)));

    m_touchListener = addTouchListener(this, {.began = &GuideUI::onTouchBegan}, true);
    m_touchListener->retain();
    return true;
}

void GuideUI::refreshTextAnimationNode()
{
    if (!m_text || !m_textAnimationNode)
        return;
    if (m_bubble) {
        const float lineHeight = m_text->getLineHeight();
        const int lines = m_text->getStringNumLines();
        // A base height of 100 with three lines of 64 gives 100 + 2 * 64 = 228. Starting from the
        // base height each time keeps repeated calls from adding up.
        m_bubble->setContentSize(engine::Size(m_bubble->getContentSize().width,
                                              m_textBgBaseHeight + lineHeight * static_cast<float>(lines - 1)));
    }
    m_textAnimationNode->setPositionY(m_text->getPositionY());
}

void GuideUI::setTextMaxWidth(float width)
{
    if (m_text)
        wrapText(m_text, width);
}

void GuideUI::setMaskPost(engine::Button* target)
{
    // The hole's place is given in the light's parent, so without a light there is no place.
    if (!target || !m_light)
        return;
    // The button's position is in its own parent's space, hence the way through world space to the
    // light's parent.
    const engine::Vec2 world = target->getParent()->convertToWorldSpace(target->getPosition());
    setStencilPostion(m_light->getParent()->convertToNodeSpace(world));
}

void GuideUI::setStencilPostion(const engine::Vec2& point)
{
    if (!m_light)
        return;
    // The light, the mask and the light animation take the same coordinates, so they line up only
    // while their parents share one space. The stencil lives under the clipping node and needs the
    // conversion below.
    m_light->setPosition(point);
    if (m_mask)
        m_mask->setPosition(point);
    if (m_lightNode)
        m_lightNode->setPosition(point);
    const engine::Vec2 world = m_light->getParent()->convertToWorldSpace(point);
    if (engine::Node* stencil = m_clippingNode->getStencil())
        stencil->setPosition(m_clippingNode->convertToNodeSpace(world));
}

void GuideUI::setTextAtLightDown()
{
    // A light at y 600 and 200 high puts the text at 600 - 300 = 300.
    if (m_light)
        setTextPostY(m_light->getPositionY() - 1.5f * m_light->getContentSize().height);
}

void GuideUI::setTextPostY(float y)
{
    if (m_text)
        m_text->setPositionY(y);
    if (m_textAnimationNode)
        m_textAnimationNode->setPositionY(y);
}

void GuideUI::chgTextMgr(const std::string& text)
{
    if (!m_text)
        return;
    // Touches stop counting for both fades, 0.6 s in all. The string is swapped between them,
    // while the text is invisible, and the bubble is refitted only once the new text is fully
    // shown. The text is captured by value because the swap runs after this call has returned.
    m_isReady = false;
    m_text->runAction(engine::Sequence::create(
        engine::FadeOut::create(TEXT_FADE_SECONDS), engine::CallFunc::create([this, text] { m_text->setString(text); }),
        engine::FadeIn::create(TEXT_FADE_SECONDS), engine::CallFunc::create([this] {
            m_isReady = true;
            refreshTextAnimationNode();
        })));
}

engine::Node* GuideUI::getStencil() const
{
    return m_clippingNode->getStencil();
}

engine::Node* GuideUI::getArrow()
{
    return UIHelper::getChild(this, "Arrow");
}

engine::Node* GuideUI::getFrame()
{
    return UIHelper::getChild(this, "Frame");
}

// Posts no notification, unlike a closing touch.
void GuideUI::close()
{
    removeFromParentAndCleanup(true);
}

void GuideUI::onExit()
{
    BaseLayer::onExit();
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

bool GuideUI::onTouchBegan(engine::Touch* touch, engine::Event* event)
{
    // Touches that do not count still return true, so they are claimed here without being
    // announced.
    if (!m_isReady)
        return true;
    // The box is in the space of the mask's parent, so the touch is converted to that space first.
    if (m_isInHoleOnly && m_mask &&
        !m_mask->getBoundingBox().containsPoint(m_mask->getParent()->convertTouchToNodeSpace(touch)))
        return true;
    // Removal may destroy this overlay, so no member may be used after it; the lines below need
    // only the event and the notification center. Observers can then put up a next overlay with
    // this one already gone.
    if (m_isCloseOnTouch)
        removeFromParentAndCleanup(true);
    event->stopPropagation();
    engine::NotificationCenter::getInstance().post(NOTIFACATION_GUIDE);
    return true;
}
