/*
 * Builds a full-screen collection picture from a layout file, puts fading lines of text over it
 * and lets one touch handler decide between closing and sharing. Setup runs once from init: the
 * layout and its timeline, then the labels, then their fades. Touches do nothing until a delayed
 * action sets m_isCanClose, the flag that gates both outcomes. The labels are shared by setup, the
 * fades and the screenshot, and each holds an extra reference that has to be given back.
 */
#include "game/map/PictureUI.h"

#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/platform/Language.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/Random.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Touch.h"
#include "game/data/GameConstants.h"
#include "game/data/StringUtil.h"
#include "game/resources/GameSound.h"
#include "game/resources/TextMgr.h"
#include "game/services/MakerLinks.h"
#include "game/services/Share.h"
#include "game/ui/Initialised.h"
#include "game/ui/Retained.h"
#include "game/ui/UIHelper.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* LAYOUT_FILE = "picture_ui.csb";
constexpr int TOUCH_PRIORITY = -129;
constexpr float FONT_SIZE_CHINESE = 32;
constexpr float FONT_SIZE = 24;
constexpr float LINE_HEIGHT = 2.5f;
constexpr float TEXT_KERNING = 8;
constexpr float TEXT_WIDTH = 0.8f;
constexpr float TEXT_TOP = 0.9f;
// The first line takes 0.6 s to appear, each next one three quarters of the one before.
constexpr float FIRST_FADE = 0.8f;
constexpr float FADE_RATIO = 0.75f;
// The part of a picture's height that its rise leaves out.
constexpr float PICTURE_MARGIN = 32;

} // namespace

PictureUI* PictureUI::create(engine::Node* opener, int sid)
{
    return initialised(new PictureUI(), opener, sid);
}

// The scaled picture grows around its centre, so half of the extra height, less the margin, is the
// rise. With zoom 1.5 and height 832 that is 0.5 * 800 / 2 = 200; at zoom 1 it is 0.
float PictureUI::pictureRise(float zoom, float height)
{
    return (zoom - 1) * (height - PICTURE_MARGIN) / 2;
}

PictureUI::~PictureUI()
{
    // A screen that never entered the scene still has its listener.
    removeTouchListener(m_touchListener);
    releaseLabels();
}

// The row is a local copy, alive for the whole of addCsbNode, which passes it on by reference.
// Nothing started there may keep that reference, and the delayed actions capture none of it.
bool PictureUI::init(engine::Node* /*opener*/, int sid)
{
    if (!engine::Layer::init())
        return false;
    setName("PictureUI");
    CollectCfg row = CollectMgr::getInstance()->getCollectCfg(sid);
    addCsbNode(row);

    // Ahead of the book's own listener, which sees the same touch after it.
    m_touchListener = addTouchListener(this,
                                       {.began = &PictureUI::onTouchBegan,
                                        .ended = &PictureUI::onTouchEnded,
                                        .cancelled = &PictureUI::onTouchCancelled},
                                       false, TOUCH_PRIORITY);
    return true;
}

// The labels are given back here as well as in the destructor. The list is emptied by the first
// call, so the second releases nothing twice.
void PictureUI::onExit()
{
    engine::Layer::onExit();
    releaseLabels();
    removeTouchListener(m_touchListener);
}

// Gives back the one reference addTexts took for each label. Clearing the list is part of the
// contract, since a pointer left in it would be released again by the next call.
void PictureUI::releaseLabels()
{
    for (engine::Label* label : m_labels)
        label->release();
    m_labels.clear();
}

void PictureUI::addCsbNode(CollectCfg& row)
{
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    m_timeline = UIHelper::runPausedTimeline(UIHelper::addLayoutNode(this, LAYOUT_FILE), LAYOUT_FILE);
    // The entry animation plays once, and its own frame event switches to the looping "Run".
    // Without that event in the layout the timeline stays on "In".
    if (m_timeline) {
        m_timeline->play("In", false);
        engine::ActionTimeline* timeline = m_timeline;
        m_timeline->setFrameEventCallFunc([timeline](const std::string& eventName, engine::Node*) {
            if (eventName == "ShareBTInOverCallBack")
                timeline->play("Run", true);
        });
    }

    // The picture is scaled to the screen's width, so its height may differ from the screen's;
    // pictureRise then gives the offset from the middle.
    const float zoom = visible.width / engine::Director::DESIGN_WIDTH;
    if (auto* picture = dynamic_cast<engine::Sprite*>(UIHelper::getChild(this, "PictureSprite"))) {
        picture->setSpriteFrame(row.PictureRes);
        picture->setScale(zoom);
        picture->setPositionY(pictureRise(zoom, picture->getContentSize().height) + visible.height / 2);
    }
    if (engine::Node* particle = UIHelper::getChild(this, "OverParticle"))
        particle->setVisible(false);
    // The particle appears in the same step that makes the screen closable, so it shows the player
    // when a tap starts to count. It is looked up again then instead of being kept for two
    // seconds.
    runAction(engine::Sequence::create(engine::DelayTime::create(CLOSABLE_AFTER), engine::CallFunc::create([this] {
                                           if (engine::Node* particle = UIHelper::getChild(this, "OverParticle"))
                                               particle->setVisible(true);
                                           m_isCanClose = true;
                                       })));
    addTexts(row);
    doTextAction();
    runAction(engine::Sequence::create(engine::DelayTime::create(WORD_SOUND_AT), engine::CallFunc::create([] {
                                           GameSound::getInstance()->playEffect("TID_SOUND_WORD_OVER");
                                       })));
}

void PictureUI::addTexts(CollectCfg& row)
{
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    const float size =
        engine::Language::getInstance().current() == engine::LanguageType::Chinese ? FONT_SIZE_CHINESE : FONT_SIZE;
    const float maxWidth = TEXT_WIDTH * visible.width;
    // Ids count up from 0 and the first empty text ends the loop, so a gap in the numbering hides
    // all texts after it.
    for (int n = 0;; ++n) {
        const std::string text = TextMgr::VALUE(formatString("PICTURE_TEXT_GAME_%d_%d", row.Sid, n));
        if (text.empty())
            break;
        engine::Label* label = engine::Label::createWithTTF(text, UIHelper::getTextFont(), size);
        label->setTextColor(engine::Color4B(row.colour, 255));
        // Starts invisible; doTextAction fades it in.
        label->setOpacity(0);
        label->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
        label->setAnchorPoint(engine::Vec2(0, 1));
        label->setAdditionalKerning(TEXT_KERNING);
        label->setLineHeight(LINE_HEIGHT * size);
        label->setMaxLineWidth(maxWidth);
        label->retain();
        m_labels.push_back(label);
        // m_lineNums counts the wrapped lines of the labels before this one, so it must be raised
        // only after the position is set. At size 24 a line is 60 high: if the first text wraps
        // into two lines, the second label starts 120 below the first.
        label->setPositionY(TEXT_TOP * visible.height - LINE_HEIGHT * size * static_cast<float>(m_lineNums));
        m_lineNums += label->getStringNumLines();
        addChild(label, TEXT_Z);
        m_textWidth = std::max(m_textWidth, std::min(label->getContentSize().width, maxWidth));
    }
    // The block centred, its lines left-aligned.
    for (engine::Label* label : m_labels)
        label->setPositionX((visible.width - m_textWidth) / 2);
}

float PictureUI::textFadeSeconds(int k)
{
    return FIRST_FADE * std::pow(FADE_RATIO, static_cast<float>(k + 1));
}

float PictureUI::textFadeDelay(int k)
{
    float start = 0;
    for (int i = 0; i <= k; ++i)
        start += textFadeSeconds(i);
    return start;
}

void PictureUI::doTextAction()
{
    if (m_labels.empty())
        return;
    // The lines go in the rhythm they came, once the last has shown for 5 s.
    const float outStart = textFadeDelay(static_cast<int>(m_labels.size()) - 1) + TEXT_STAYS;
    for (std::size_t k = 0; k < m_labels.size(); ++k) {
        const float in = textFadeDelay(static_cast<int>(k));
        const float seconds = textFadeSeconds(static_cast<int>(k));
        m_labels[k]->runAction(engine::Sequence::create(engine::DelayTime::create(in), engine::FadeIn::create(seconds),
                                                        engine::DelayTime::create(outStart - seconds),
                                                        engine::FadeOut::create(seconds)));
    }
}

bool PictureUI::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/)
{
    if (!m_isCanClose)
        return true;
    if (isTouchPicture(touch))
        doShare();
    else
        close();
    return true;
}

void PictureUI::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void PictureUI::onTouchCancelled(engine::Touch* touch, engine::Event* event)
{
    onTouchEnded(touch, event);
}

// The flag is cleared first so that a further touch can neither close nor share.
void PictureUI::close()
{
    m_isCanClose = false;
    // Gone from the scene before anyone hears of it; alive until the notification is out.
    auto held = retainShared(this);
    removeFromParent();
    engine::NotificationCenter::getInstance().post(NOTIFACATION_PICTURE_UI_REMOVE, nullptr);
}

// Tests the share button, not the picture. Its bounding box is in its parent's coordinates, hence
// the conversion through the parent. Without a button the answer is false and the tap closes the
// screen.
bool PictureUI::isTouchPicture(engine::Touch* touch)
{
    engine::Node* share = UIHelper::getChild(this, "ShareSprite");
    if (!share || !share->getParent())
        return false;
    return share->getBoundingBox().containsPoint(share->getParent()->convertToNodeSpace(touch->getLocation()));
}

void PictureUI::doShare()
{
    setTouch(m_isCanClose, false, true, SHARE_LOCK_SECONDS);
    // The button is hidden before the shot is requested, to keep it out of the image, and shown
    // again in the callback.
    engine::Node* share = UIHelper::getChild(this, "ShareSprite");
    if (share)
        share->setVisible(false);
    // The shot shows every line, and they stay.
    for (engine::Label* label : m_labels) {
        label->stopAllActions();
        label->setOpacity(255);
    }
    const std::string title = TextMgr::VALUE("TID_APP_NAME");
    // The remainder 0 to 4 is moved to 1 to 5, the numbering of the share texts; a remainder of 3
    // picks text 4.
    const int number = engine::Random::getInstance().rand() % SHARE_TEXTS + 1;
    const std::string message = TextMgr::VALUE(formatString("TID_UI_SHARE_WORDS%d", number));
    // The screen is held until the shot's callback, which may come after it closed.
    auto self = retainShared(this);
    BaseUI::saveToFile(this, SHOT_FILE, [self, title, message](engine::RenderTexture*, const std::string&) {
        if (engine::Node* button = UIHelper::getChild(self.get(), "ShareSprite"))
            button->setVisible(true);
        __Share::shareToFacebook(title, message, MakerLinks::shareLink(), SHOT_FILE);
    });
}
