/*
 * Runs the story page as a chain of timed actions around one touch flag. init builds the layout,
 * the text, the buttons and the hearts, then listens for the back key and for the removal of the
 * picture screen. Enter and Back both close the flag before they start anything, so only one way
 * out runs at a time. The way into the stage ends in chgToGame, which is reached directly when the
 * stage has no collection picture and through the notification when it has one. The map is held as
 * a plain pointer and has to outlive the page.
 */
#include "game/map/StoryUI.h"

#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/platform/Language.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/DataMgr.h"
#include "game/data/DynamicData.h"
#include "game/data/GameConstants.h"
#include "game/data/StringUtil.h"
#include "game/map/CollectMgr.h"
#include "game/map/LoadingUI.h"
#include "game/map/PictureUI.h"
#include "game/map/SelectBTsUI.h"
#include "game/map/SelectLayer.h"
#include "game/map/StoryHearts.h"
#include "game/resources/GameSound.h"
#include "game/resources/TextMgr.h"
#include "game/screens/ShopUI.h"
#include "game/stage/Burst.h"
#include "game/stage/HeartBar.h"
#include "game/ui/Initialised.h"
#include "game/ui/Retained.h"
#include "game/ui/SceneKind.h"
#include "game/ui/UIHelper.h"

#include <algorithm>

namespace {

constexpr const char* LAYOUT_FILE = "story_ui.csb";
constexpr const char* REFRESH_KEY = "refreshHp";
constexpr const char* HP_DOWN_BURST = "VNK2_hpdown.plist";
constexpr const char* CARD_BACK = "common_collection_back.png";
const engine::Color4B TEXT_COLOUR(229, 229, 190, 255);
constexpr float ORBIT_RADIUS = 0.1f;
constexpr float ORBIT_TURN = 180;

} // namespace

StoryUI* StoryUI::create(SelectLayer* map, const StageCfg& row)
{
    return initialised(new StoryUI(), map, row);
}

// Gives back the reference that setText took on each label. The observers are removed here too,
// for a page that was initialised but never left a scene.
StoryUI::~StoryUI()
{
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    for (engine::Label* label : m_labels)
        label->release();
}

bool StoryUI::init(SelectLayer* map, const StageCfg& row)
{
    if (!engine::Layer::init())
        return false;
    setName("StoryUI");
    m_selectLayer = map;
    m_cfg = row;
    addStoryNode();
    addKeyReleasedListener([this](auto code, auto* event) { onKeyReleased(code, event); });
    // The picture screen does not call the page directly: its removal is announced, and that
    // announcement is what moves on to the stage. The lambda holds a plain this, so the observer
    // must be gone before the page is.
    engine::NotificationCenter::getInstance().addObserver(
        this, [this](engine::Ref* object) { chgToGame(object); }, NOTIFACATION_PICTURE_UI_REMOVE);
    return true;
}

void StoryUI::onExit()
{
    engine::Layer::onExit();
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void StoryUI::addStoryNode()
{
    m_root = UIHelper::addLayoutNode(this, LAYOUT_FILE);
    m_timeline = UIHelper::runActionTimeline(m_root, LAYOUT_FILE, "In", false);
    setText();
    setBTsEvent();
    initHPNode();
    scheduleRefreshHp();
}

// Centres the text block by sharing the free space equally above and below it. With the title at
// 600, the buttons at 100, a title 40 tall and 5 lines of 48, the free space is 500 - 240 = 260,
// so the top is 600 - 130 = 470. With 8 lines only 116 is left, less than 4.5 * 40 = 180, so the
// minimum applies and the top is 600 - 90 = 510: a long text grows towards the buttons, not into
// the title.
float StoryUI::textTop(float titleY, float buttonsY, float titleHeight, float lineHeight, int lines)
{
    const float gap =
        std::max(titleY - buttonsY - lineHeight * static_cast<float>(lines), MIN_GAP_TITLES * titleHeight);
    return titleY - gap / 2;
}

// Works in two passes, because the height of the whole block is known only after every label has
// been wrapped. The first pass creates the labels and counts their lines, the second places them.
// Without a title there is neither a parent nor a position to work from, so no story text is
// shown.
void StoryUI::setText()
{
    auto* title = dynamic_cast<engine::Text*>(UIHelper::getChild(m_root, "TitleText"));
    if (title)
        title->setString(TextMgr::VALUE(formatString("TITLE_TEXT_%d", m_cfg.Sid)));
    engine::Node* parent = title ? title->getParent() : nullptr;
    if (!parent)
        return;
    engine::Node* background = UIHelper::getChild(m_root, "bgSprite");
    const float width = background ? background->getContentSize().width : 0;
    const float size =
        engine::Language::getInstance().current() == engine::LanguageType::Chinese ? FONT_SIZE_CHINESE : FONT_SIZE;
    // Follows the font size: 2 * 32 = 64 for Chinese, 2 * 24 = 48 otherwise.
    const float lineHeight = LINE_HEIGHT * size;

    // The texts are numbered from 0 and the first empty one ends the story, so a gap in the
    // numbering hides everything after it.
    for (int n = 0;; ++n) {
        const std::string text = TextMgr::VALUE(formatString("STORY_TEXT_%d_%d", m_cfg.Sid, n));
        if (text.empty())
            break;
        engine::Label* label = engine::Label::createWithTTF(text, UIHelper::getTextFont(), size);
        label->setOpacity(0);
        label->setTextColor(TEXT_COLOUR);
        label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
        label->setAnchorPoint(engine::Vec2(0.5f, 1));
        label->setAdditionalKerning(TEXT_KERNING);
        label->setLineHeight(lineHeight);
        label->setMaxLineWidth(TEXT_WIDTH * width);
        // m_labels keeps plain pointers, so the page holds its own reference to each label until
        // its destructor.
        label->retain();
        m_labels.push_back(label);
        // A text that wraps counts once for each line it takes up, so the width, font and spacing
        // have to be set before this.
        m_lineNums += label->getStringNumLines();
        parent->addChild(label, TEXT_Z);
        // Text 0 starts to appear after 0.3 s, text 1 after 0.8 s and text 2 after 1.3 s. As a
        // fade lasts 0.5 s, each begins when the one before it is fully visible.
        label->runAction(engine::Sequence::create(
            engine::DelayTime::create(LINE_INTERVAL * static_cast<float>(n) + FIRST_LINE_DELAY),
            engine::FadeIn::create(LINE_FADE_SECONDS)));
    }

    engine::Node* buttons = UIHelper::getChild(m_root, "BtNode");
    const float top = textTop(title->getPositionY(), buttons ? buttons->getPositionY() : 0,
                              title->getContentSize().height, lineHeight, m_lineNums);
    // Counts wrapped lines, not labels: if the first text wraps to 2 lines of 48, the second label
    // starts 96 below the top.
    int linesBefore = 0;
    for (engine::Label* label : m_labels) {
        label->setPosition(engine::Vec2(title->getPositionX(), top - lineHeight * static_cast<float>(linesBefore)));
        linesBefore += label->getStringNumLines();
    }
}

void StoryUI::setBTsEvent()
{
    for (const char* name : {"EnterBT", "BackBT"}) {
        auto* button = dynamic_cast<engine::Button*>(UIHelper::getChild(m_root, name));
        if (!button)
            continue;
        if (button->getName() == "EnterBT")
            button->setTitleText(TextMgr::VALUE("STORY_BT"));
        button->addTouchEventListener(
            [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onButton(sender, type); });
    }
}

// Shared by both buttons and told apart by node name. While the flag is closed even the press
// effect is skipped; otherwise the effect sees each touch phase, but only a finished touch acts.
void StoryUI::onButton(engine::Ref* sender, engine::Widget::TouchEventType type)
{
    if (!m_isCanTouch)
        return;
    auto* button = static_cast<engine::Node*>(sender);
    const bool enter = button->getName() == "EnterBT";
    doBTEffect(sender, type, enter, BT_SOUND_CLICK);
    if (type != engine::Widget::TouchEventType::ENDED)
        return;
    if (enter)
        doChoiceBT();
    else
        doBack();
}

void StoryUI::initHPNode()
{
    m_hpTimeline = StoryHearts::attach(m_root);
}

void StoryUI::scheduleRefreshHp()
{
    schedule([this](float dt) { refreshHp(dt); }, REFRESH_KEY, StoryHearts::REFRESH_SECONDS);
}

// Updates the count, then hands the bar to HeartBar together with this schedule's key and a
// callback that sets up the same schedule again. Keep using REFRESH_KEY in both places, so that
// they mean the same timer.
void StoryUI::refreshHp(float /*dt*/)
{
    StoryHearts::showCount(m_root);
    if (engine::LoadingBar* bar = StoryHearts::getBar(m_root))
        HeartBar::follow(this, bar, REFRESH_KEY, [this] { scheduleRefreshHp(); });
}

// Either offers the shop or spends a heart and starts the way into the stage. The flag is closed
// first, so a second tap or the back key cannot spend another heart or leave during the
// animations.
void StoryUI::doChoiceBT()
{
    m_isCanTouch = false;
    SelectLayer* map = m_selectLayer;
    if (DataMgr::getInstance()->getHeart() == 0) {
        // The callback runs after this method has returned, so it shares ownership of the page to
        // keep it valid until then.
        auto self = retainShared(this);
        UIHelper::addNoGiftUI(map, TextMgr::VALUE("TID_NO_HP_TIPS"), engine::CallFunc::create([self, map] {
                                  self->setTouch(self->m_isCanTouch, false, true, RETOUCH_SECONDS);
                                  if (ShopUI* shop = ShopUI::create())
                                      map->addChild(shop, UIHelper::POPUP_Z);
                              }));
        return;
    }
    // The heart is spent at once, before the animations, and nothing later on this path gives it
    // back.
    DataMgr::getInstance()->lostHeart();
    // The card flips 2.2 s from now: its picture is decoded meanwhile, off the game's thread.
    if (CollectMgr::getInstance()->isCollectSid(m_cfg.Sid))
        engine::SpriteFrameCache::getInstance().loadTextureAsync(pictureSheet());
    if (m_hpTimeline)
        m_hpTimeline->play("HpDown", false);
    engine::Node* hpNode = UIHelper::getChild(m_root, StoryHearts::NODE);
    if (hpNode && hpNode->getParent()) {
        if (engine::ParticleSystem* burst = Burst::create(HP_DOWN_BURST)) {
            burst->setPosition(hpNode->getPosition());
            hpNode->getParent()->addChild(burst);
        }
    }
    // The hearts get 1.0 s for their own animation before the page plays "Out", and 1.2 s more
    // pass before the next step, 2.2 s in all. The collection is asked again at that point to
    // choose between the card and the stage.
    runAction(engine::Sequence::create(engine::DelayTime::create(OUT_DELAY), engine::CallFunc::create([this] {
                                           if (m_timeline)
                                               m_timeline->play("Out", false);
                                       }),
                                       engine::DelayTime::create(AFTER_OUT), engine::CallFunc::create([this] {
                                           if (CollectMgr::getInstance()->isCollectSid(m_cfg.Sid))
                                               flopActionToPicture();
                                           else
                                               chgToGame(nullptr);
                                       })));
}

// Records the picture as collected first and animates afterwards, so the progress does not depend
// on the animation reaching its end. The method does not go to the stage itself: it opens the
// picture screen, whose removal does.
void StoryUI::flopActionToPicture()
{
    DynamicData* progress = DynamicData::getInstance();
    // Lives until the method returns, so it spans the new picture and both flags below.
    const BaseDatas::Batch batch(progress);
    progress->collectPicture(m_cfg.Sid);
    const CollectCfg row = CollectMgr::getInstance()->getCollectCfg(m_cfg.Sid);
    // The card's face is set by frame name in the middle of the flip, so the sheet's frames have
    // to be registered before the actions start.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(pictureSheet());
    // True only for the first picture, so the guide is requested once.
    if (!progress->haveCollection()) {
        progress->setHaveCollection();
        progress->setShowCollectGuide(true);
    }

    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    engine::Sprite* card = engine::Sprite::createWithSpriteFrameName(CARD_BACK);
    if (card) {
        card->setScale(CARD_SCALE);
        card->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
        addChild(card);
        const float scale = visible.width / engine::Director::DESIGN_WIDTH;
        // The flipped card ends where the picture screen shows the picture.
        const float rise = PictureUI::pictureRise(scale, card->getContentSize().height);
        const std::string face = row.PictureRes;
        // The turn, the growth and the move run together from 0.5 s to 1.0 s. At half the flip,
        // 0.75 s, the card has turned 90 of its 180 degrees and is seen edge on, which hides the
        // change to the face. The horizontal flip makes up for the half turn, which would
        // otherwise show the picture mirrored.
        card->runAction(engine::Sequence::create(
            engine::DelayTime::create(FLIP_DELAY),
            engine::Spawn::create(
                engine::CallFunc::create([this] { doFlopSound(); }),
                engine::OrbitCamera::create(FLIP_SECONDS, ORBIT_RADIUS, 0, 0, ORBIT_TURN, 0, 0),
                engine::Sequence::create(engine::DelayTime::create(FLIP_SECONDS / 2), engine::FlipX::create(true),
                                         engine::CallFunc::create([card, face] { card->setSpriteFrame(face); })),
                engine::ScaleTo::create(FLIP_SECONDS, scale),
                engine::MoveTo::create(FLIP_SECONDS, engine::Vec2(visible.width / 2, visible.height / 2 + rise)))));
    }
    auto heldCard = retainShared(card);
    // Fires 0.5 + 1.0 = 1.5 s after the start, half a second after the flip ends. It runs on the
    // page, not on the card, so the picture screen opens even if the card could not be created.
    runAction(engine::Sequence::create(engine::DelayTime::create(FLIP_DELAY + PICTURE_AFTER_FLIP),
                                       engine::CallFunc::create([this, heldCard] {
                                           if (heldCard)
                                               heldCard->removeFromParent();
                                           if (PictureUI* picture = PictureUI::create(this, m_cfg.Sid))
                                               addChild(picture, UIHelper::POPUP_Z);
                                       })));
}

// The sheets go by the picture's chapter, with two digits: chapter 3 gives picture_03.plist.
std::string StoryUI::pictureSheet() const
{
    return formatString("picture_%02d.plist", CollectMgr::getInstance()->getCollectCfg(m_cfg.Sid).Chapt);
}

// Serves as the observer's callback and as a direct call with null, so the object is not used.
void StoryUI::chgToGame(engine::Ref* /*object*/)
{
    GameSound::getInstance()->playEffect("TID_SOUND_SCENE_CHANGE");
    engine::Director::getInstance().replaceScene(engine::TransitionFade::create(
        SCENE_FADE_SECONDS, LoadingUI::createScene(SCENE_KIND_STAGE, m_cfg.Sid, false), engine::Color3B::WHITE));
}

void StoryUI::doBack()
{
    m_isCanTouch = false;
    SelectLayer* map = m_selectLayer;
    // The page is removed as the last step, because that can destroy it; nothing after it may
    // touch a member.
    doUIExit(m_timeline, engine::CallFunc::create([this, map] {
                 map->fadeAction(MAP_FADE_SECONDS, false);
                 map->m_selectBTsUI->doAction("StroyIn", false);
                 removeFromParentAndCleanup(true);
             }),
             "Out", EXIT_SECONDS);
}

void StoryUI::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event)
{
    if (takeBackKey(code, event, m_isCanTouch))
        doBack();
}
