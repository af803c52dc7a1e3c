/*
 * Shows the title over the map and hands over to it when the start button is tapped. The tap locks
 * the title, stops the wind and starts chgToSelect, which slides the title away, tells the map to
 * arrive and finally removes this layer. The back key takes another path: a first press shows a
 * toast and opens a short time window, and a second press within it ends the game. On exit the
 * title's frames and textures are dropped from the caches.
 */
#include "game/map/StartLayer.h"

#include "engine/action/Actions.h"
#include "engine/platform/Language.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "engine/ui/Button.h"
#include "game/data/GameConstants.h"
#include "game/map/SelectLayer.h"
#include "game/resources/GameSound.h"
#include "game/ui/Initialised.h"
#include "game/ui/UIHelper.h"

#include <algorithm>

namespace {

constexpr const char* WIND_SOUND = "TID_SOUND_START_WIND";
constexpr float SLIDE_OVERSHOOT = 20;
constexpr float LEAVE_SECONDS = 1.0f;
constexpr int TOAST_Z = 1000;
constexpr float TOAST_WIDTH = 300;
constexpr float TOAST_HEIGHT = 50;
constexpr float TOAST_BELOW = -52;
constexpr float TOAST_RISE = 110;
constexpr float TOAST_MOVE_SECONDS = 0.3f;
constexpr float TOAST_HOLD_SECONDS = 0.6f;
constexpr uint8_t TOAST_OPACITY = 150;
constexpr float TOAST_FONT_SIZE = 24;

} // namespace

// The map has to exist: the pointer is kept as it is and used without a check when the title
// leaves.
StartLayer* StartLayer::create(SelectLayer* map)
{
    return initialised(new StartLayer(), map);
}

StartLayer::~StartLayer() = default;

bool StartLayer::init(SelectLayer* map)
{
    if (!engine::Layer::init())
        return false;
    setName("StartLayer");
    // The wind loops, so it goes on until the start button stops it by this id.
    m_windSound = GameSound::getInstance()->playEffect(WIND_SOUND, true);
    GameSound::getInstance()->playMusic("TID_SOUND_START_BGM", true);
    m_selectLayer = map;
    m_scale = engine::Director::getInstance().getVisibleSize().width / engine::Director::DESIGN_WIDTH;
    addStartNode();
    setBTEvent();
    addKeyReleasedListener([this](auto code, auto* event) { onKeyReleased(code, event); });
    return true;
}

void StartLayer::addStartNode()
{
    engine::Node* layout = UIHelper::createCsbNode("start_ui.csb", "", true);
    if (!layout)
        return;
    addChild(layout);
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    m_bgSprite = dynamic_cast<engine::Sprite*>(UIHelper::getChild(layout, "BgSprite"));
    if (engine::Node* panel = UIHelper::getChild(layout, "StartPanel")) {
        panel->setAnchorPoint(engine::Vec2(0.5f, 0));
        panel->setPosition(engine::Vec2(visible.width / 2, 0));
        panel->setScale(m_scale);
    }
    if (engine::Node* qq = UIHelper::getChild(layout, "QQText"))
        qq->setVisible(false);
    // Outside Chinese the title picture is replaced by another frame, and the separate subtitle
    // under it is hidden.
    if (engine::Language::getInstance().current() != engine::LanguageType::Chinese) {
        if (auto* title = dynamic_cast<engine::Sprite*>(UIHelper::getChild(layout, "start_title_cn_1")))
            title->setSpriteFrame("about_title.png");
        if (engine::Node* subtitle = UIHelper::getChild(layout, "start_title_en_2"))
            subtitle->setVisible(false);
    }
}

void StartLayer::setBTEvent()
{
    auto* start = dynamic_cast<engine::Button*>(UIHelper::getChild(this, "StartBT"));
    if (!start)
        return;
    start->addTouchEventListener([this](engine::Ref* sender, engine::Widget::TouchEventType type) {
        if (!m_isCanTouch)
            return;
        // Runs for every touch type, while only a finished tap goes on to the change.
        doBTEffect(sender, type, false, BT_SOUND_CLICK);
        if (type != engine::Widget::TouchEventType::ENDED)
            return;
        // Cleared before the change, so further taps cannot start a second slide. The same flag is
        // passed to takeBackKey.
        m_isCanTouch = false;
        GameSound::getInstance()->stopEffect(m_windSound, WIND_SOUND);
        chgToSelect();
    });
}

// Slides down along the background picture first, then leaves by the bottom while the map arrives.
void StartLayer::chgToSelect()
{
    if (engine::Node* qq = UIHelper::getChild(this, "QQText"))
        qq->setVisible(false);
    const float screen = engine::Director::getInstance().getVisibleSize().height;
    const float background = m_bgSprite ? m_bgSprite->getContentSize().height : 0;
    // The part of the scaled picture that is taller than the screen. A picture of 1500 on a screen
    // of 1000 gives d 500 and t 0.5 s, a pace of one screen per second. A missing or short picture
    // gives 0 for both, so the map is called at once.
    const float d = std::max(0.0f, background * m_scale - screen);
    const float t = d / screen;
    // Goes d less the 20 units, so 480 in that example, which leaves a strip of the picture above
    // the screen's top edge.
    runAction(engine::MoveBy::create(t, engine::Vec2(0, SLIDE_OVERSHOOT - d)));
    SelectLayer* map = m_selectLayer;
    // Waits out the slide, then starts the map's arrival and the title's exit together. After that
    // exit there is one more second before removal, so with t 0.5 the layer goes after 2.5 s.
    // Removal comes last because the layer itself runs this sequence.
    runAction(
        engine::Sequence::create(engine::DelayTime::create(t),
                                 engine::Spawn::create(engine::CallFunc::create([map] { map->doStartToHere(); }),
                                                       engine::MoveBy::create(LEAVE_SECONDS, engine::Vec2(0, -screen))),
                                 engine::DelayTime::create(LEAVE_SECONDS),
                                 engine::CallFunc::create([this] { removeFromParentAndCleanup(true); })));
}

// m_isBackPressed is true only while the toast's window is open, so a press after it counts as a
// first one again.
void StartLayer::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event)
{
    if (!takeBackKey(code, event, m_isCanTouch))
        return;
    if (m_isBackPressed) {
        engine::Director::getInstance().end();
        return;
    }
    m_isBackPressed = true;
    showBackToast();
}

void StartLayer::showBackToast()
{
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    engine::LayerColor* toast =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, TOAST_OPACITY), TOAST_WIDTH, TOAST_HEIGHT);
    // At -52 with a height of 50 the plate starts just below the screen; the rise of 110 brings
    // its lower edge to 58.
    toast->setPosition(engine::Vec2((visible.width - TOAST_WIDTH) / 2, TOAST_BELOW));
    // The label keeps its own white: the black plate's colour and fade would make it black on black.
    toast->setCascadeColorEnabled(false);
    toast->setCascadeOpacityEnabled(false);
    addChild(toast, TOAST_Z);
    engine::Label* label = engine::Label::createWithTTF(QUIT_TOAST_TEXT, FONT_DEFAULT, TOAST_FONT_SIZE);
    if (label) {
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setPosition(engine::Vec2(TOAST_WIDTH / 2, TOAST_HEIGHT / 2));
        toast->addChild(label);
    }
    auto* rise = engine::EaseBackIn::create(engine::MoveBy::create(TOAST_MOVE_SECONDS, engine::Vec2(0, TOAST_RISE)));
    // Up 0.3 s, held 0.6 s and down 0.3 s, so the toast is out of sight after 1.2 s.
    toast->runAction(engine::Sequence::create(rise, engine::DelayTime::create(TOAST_HOLD_SECONDS), rise->reverse()));
    // One callback removes the toast and closes the window together. No new toast can be made
    // before that, so there is one at most, and the captured pointer still has its node as a child
    // here.
    runAction(
        engine::Sequence::create(engine::DelayTime::create(BACK_AGAIN_SECONDS), engine::CallFunc::create([this, toast] {
                                     toast->removeFromParentAndCleanup(true);
                                     m_isBackPressed = false;
                                 })));
}

void StartLayer::onExit()
{
    BaseLayer::onExit();
    releaseRes();
}

// Frames refer to the texture of their sheet, so they leave their cache before the textures leave
// theirs.
void StartLayer::releaseRes()
{
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    frames.removeSpriteFramesFromFile("start.plist");
    frames.removeSpriteFramesFromFile("mainTexture.plist");
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    for (const char* texture : {"start.png", "mainTexture.png", "start_snow_2.png"})
        textures.removeTextureForKey(texture);
}
