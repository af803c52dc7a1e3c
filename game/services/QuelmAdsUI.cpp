/*
 * Lays out a promotion from an icon already on disk and a random message, then waits for a tap.
 * init() sizes the text first and fits the band around it. A tap hides the layer at once and,
 * after a short delay, opens the store and removes the layer.
 */
#include "game/services/QuelmAdsUI.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/Sequence.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Touch.h"
#include "game/data/GameConstants.h"
#include "game/ui/Initialised.h"

#include <algorithm>

namespace {

constexpr float ICON_WIDTH = 224;
constexpr float LINE_HEIGHT = 35;
constexpr float MIN_BAND_HEIGHT = 320;

size_t utf8Characters(const std::string& text)
{
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so two Chinese characters
    // of three bytes each count as 2, not 6.
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

} // namespace

QuelmAdsUI* QuelmAdsUI::create(engine::Node* extra, const QuelmAdsMgr::AppInfo& app)
{
    return initialised(new QuelmAdsUI(), extra, app);
}

bool QuelmAdsUI::init(engine::Node* extra, const QuelmAdsMgr::AppInfo& app)
{
    if (!BaseLayer::init())
        return false;
    engine::Sprite* icon = engine::Sprite::create(QuelmAdsMgr::iconFileOf(app));
    // Checked before extra is attached, so a failed init leaves extra untouched; a positive width
    // is also needed for the division that gives the scale.
    if (!icon || icon->getContentSize().width <= 0)
        return false;
    // A copy, because the manager's current app can change before the tap.
    m_app = app;
    if (extra) {
        extra->setAnchorPoint(engine::Vec2(0, 0));
        addChild(extra);
    }

    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    m_band = engine::LayerColor::create(engine::Color4B(0, 0, 255, 180), visible.width, 0.3f * visible.height);
    m_band->setPosition(0, (visible.height - m_band->getContentSize().height) / 2);
    m_band->setContentSize(engine::Size(visible.width, MIN_BAND_HEIGHT));
    addChild(m_band);

    icon->setScale(ICON_WIDTH / icon->getContentSize().width);
    const float iconWidth = ICON_WIDTH;

    const std::string message = QuelmAdsMgr::randomMessage(app);
    const float textWidth = visible.width - 1.1f * iconWidth;
    // Estimates the lines by taking each character as LINE_HEIGHT wide: on a 640 wide screen
    // textWidth is 393.6, so 40 characters give 1400 / 393.6 = 3.56, cut to 3, plus 1, and a
    // height of 140.
    const float textHeight =
        (static_cast<float>(static_cast<int>(static_cast<float>(utf8Characters(message)) * LINE_HEIGHT / textWidth)) +
         1) *
        LINE_HEIGHT;
    engine::Label* label =
        engine::Label::createWithSystemFont(message, FONT_ARIAL, 32, engine::Size(textWidth, textHeight));
    label->setAnchorPoint(engine::Vec2(0, 0.5f));

    // A text height of 140 gives max(320, 140) + 20 = 340.
    const float bandHeight = std::max(MIN_BAND_HEIGHT, textHeight) + 20;
    m_band->setContentSize(engine::Size(visible.width, bandHeight));
    label->setPosition(1.1f * iconWidth, bandHeight / 2);
    icon->setPosition(0.52f * iconWidth, bandHeight / 2);
    m_band->addChild(icon);
    m_band->addChild(label);

    // Comes after the band is created, since onTouchBegan() uses m_band without a check.
    addTouchListener(this, {.began = &QuelmAdsUI::onTouchBegan}, true);
    return true;
}

bool QuelmAdsUI::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    const engine::Vec2 at = m_band->convertTouchToNodeSpace(touch);
    const engine::Size size = m_band->getContentSize();
    if (at.x >= 0 && at.y >= 0 && at.x <= size.width && at.y <= size.height) {
        setVisible(false);
        runAction(engine::Sequence::create(engine::DelayTime::create(0.2f), engine::CallFunc::create([this] {
                                               QuelmAdsMgr::openStore(m_app);
                                               // Last, because removal may destroy this layer while
                                               // the callback still needs m_app.
                                               removeFromParent();
                                           })));
    }
    return true;
}
