/*
 * Drives a tutorial from init to removeGuide, with the derived class supplying the steps. A touch
 * reaches touchBegan only while m_isTouchEnabled is set; the helpers for taps and text series
 * clear it, and setText sets it again once the new text has faded in. Pauses are actions on this
 * layer, so a script is a chain of timers and touches that share m_step, m_guideObj and m_curText.
 * The texts and the panel belong to the stage layout, which is why onExit hides them instead of
 * removing them.
 */
#include "game/guide/StageGuide.h"

#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/platform/Language.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Touch.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/data/DynamicData.h"
#include "game/data/GameConstants.h"
#include "game/data/StringUtil.h"
#include "game/resources/TextMgr.h"
#include "game/stage/BlockObj.h"
#include "game/stage/Stage1.h"
#include "game/ui/UIHelper.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* GIRL_TIMELINE = "guide_girl_node.csb";
constexpr const char* GIRL_ANIMATION = "Run";
constexpr const char* TIPS_TEXT = "tipsText";

// Twice the font size: 64 for Chinese, 48 for other languages.
float lineHeightForLanguage()
{
    const float fontSize = engine::Language::getInstance().current() == engine::LanguageType::Chinese ? 32.0f : 24.0f;
    return 2 * fontSize;
}

} // namespace

bool StageGuide::m_isCanshowGuide = true;

StageGuide::StageGuide(const char* className) : m_className(className) {}

// The reference taken in init keeps the listener valid up to here, so it can be unregistered
// before it is released.
StageGuide::~StageGuide()
{
    if (m_touchListener) {
        engine::EventDispatcher::getInstance().removeEventListener(m_touchListener);
        m_touchListener->release();
    }
}

// The order matters: doStratGuide is virtual and may call setText, which needs m_stage,
// m_textAnimationNode and the bubble's base height. A derived init that sets m_step does so after
// this returns.
bool StageGuide::init(Stage1* stage)
{
    if (!BaseLayer::init())
        return false;
    setName(m_className);
    m_stage = stage;
    m_textNum = 1;
    m_stage->setIsGuiding(true);
    m_stage->setObjsZorder(STAGE_CSB_Z);

    DynamicData::getInstance()->ShowStageGuide(m_stage->getCfg().Sid);

    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    m_textAnimationNode = UIHelper::getChild(m_stage, "TextAnimationNode");
    if (m_textAnimationNode) {
        // The larger ratio wins: a screen 1.2 times the design width and 1.0 times its height
        // scales the character by 1.2.
        m_textAnimationNode->setScale(
            std::max(visible.width / engine::Director::DESIGN_WIDTH, visible.height / engine::Director::DESIGN_HEIGHT));
        if (engine::Node* bubble = UIHelper::getChild(m_textAnimationNode, "TextBgImage"))
            m_textBgBaseHeight = bubble->getContentSize().height;
        if (engine::ActionTimeline* timeline = UIHelper::createActionTimeline(GIRL_TIMELINE, "", false)) {
            m_textAnimationNode->runAction(timeline);
            timeline->play(GIRL_ANIMATION, true);
        }
    }

    doStratGuide();

    m_touchListener = addTouchListener(this,
                                       {.began = &StageGuide::onTouchBegan,
                                        .moved = &StageGuide::onTouchMoved,
                                        .ended = &StageGuide::onTouchEnded,
                                        .cancelled = &StageGuide::onTouchCancelled},
                                       true);
    m_touchListener->retain();

    engine::NotificationCenter::getInstance().addObserver(
        this, [this](engine::Ref* object) { noticeGuide(object); }, NOTIFACATION_GUIDE);
    return true;
}

// Gives the stage back: its guiding flag and z-order are reset, and the observer goes so that no
// later notice calls into this layer.
void StageGuide::onExit()
{
    BaseLayer::onExit();
    if (m_curText) {
        m_curText->setOpacity(0);
        if (m_textAnimationNode)
            m_textAnimationNode->setOpacity(0);
    }
    if (m_panel)
        m_panel->setOpacity(0);
    m_stage->setIsGuiding(false);
    m_stage->setObjsZorder(Stage::CSB_Z);
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

// Claims the touch even while touches are off, so taps during a pause are swallowed by the
// tutorial without moving the script on.
bool StageGuide::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/)
{
    if (m_isTouchEnabled) {
        m_touchPoint = convertTouchToNodeSpace(touch);
        touchBegan(touch);
    }
    return true;
}

void StageGuide::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/)
{
    if (m_isTouchEnabled && m_guideObj)
        touchMove(touch);
}

void StageGuide::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/)
{
    if (m_isTouchEnabled && m_guideObj)
        touchEnd(touch);
}

// Treated as an end, so a derived class that tracks a drag gets its touchEnd here too.
void StageGuide::onTouchCancelled(engine::Touch* touch, engine::Event* event)
{
    onTouchEnded(touch, event);
}

void StageGuide::touchMove(engine::Touch* /*touch*/) {}

void StageGuide::touchEnd(engine::Touch* /*touch*/) {}

void StageGuide::doStratGuide()
{
    m_panel = UIHelper::getChild(m_stage, "GuidePanel");
    if (!m_panel)
        return;
    m_panel->setContentSize(engine::Director::getInstance().getVisibleSize());
    m_panel->setOpacity(DIM_OPACITY);
    m_panel->setLocalZOrder(PANEL_Z);
}

void StageGuide::runAfter(float delay, std::function<void()> action)
{
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(std::move(action))));
}

void StageGuide::removeGuide()
{
    removeFromParentAndCleanup(true);
}

// Shows text in m_curText, sizes the text area and bubble to the wrapped lines, and turns touches
// on after the fade. Without a text node it does nothing, and that timer is not started either.
void StageGuide::setText(const std::string& text)
{
    if (!m_curText)
        return;
    const float lineHeight = lineHeightForLanguage();
    if (m_textAnimationNode) {
        m_textAnimationNode->setLocalZOrder(TEXT_Z);
        m_textAnimationNode->runAction(engine::FadeIn::create(TEXT_FADE_SECONDS));
    }
    m_curText->setLocalZOrder(TEXT_Z);
    m_curText->runAction(engine::FadeIn::create(TEXT_FADE_SECONDS));
    m_curText->setString(text);
    m_curText->setLineHeight(lineHeight);

    // A text area's width decides the wrapping while one is set, so the old area goes first.
    const float width = TEXT_WIDTH_SHARE * engine::Director::getInstance().getVisibleSize().width;
    m_curText->setTextAreaSize(engine::Size::ZERO);
    m_curText->setMaxLineWidth(width);
    // Counted only after the width limit is set, since the limit decides the wrapping.
    const auto lines = static_cast<float>(m_curText->getStringNumLines());
    // One spare line is added. With a line height of 64 and 3 lines the area is 256 high; a text
    // placed below 256 is lifted to 320.
    m_curText->setTextAreaSize(engine::Size(width, lineHeight * (lines + 1)));
    // A long text rises from the bottom edge.
    if (m_curText->getPositionY() < lineHeight * (lines + 1))
        m_curText->setPositionY(lineHeight * (lines + 2));

    // The bubble grows from the base height saved in init, not from its present height, so
    // successive texts do not add up. The character then follows the text's final height.
    if (m_textAnimationNode) {
        if (auto* bubble = dynamic_cast<engine::ImageView*>(UIHelper::getChild(m_textAnimationNode, "TextBgImage"))) {
            bubble->setScale9Enabled(true);
            bubble->setContentSize(
                engine::Size(bubble->getContentSize().width, lineHeight * lines + m_textBgBaseHeight));
        }
        m_textAnimationNode->setPositionY(m_curText->getPositionY());
    }
    runAfter(TOUCH_ON_DELAY, [this] { m_isTouchEnabled = true; });
}

// Needs a current text; doNextText checks for it first.
void StageGuide::fadeTextOut(float seconds)
{
    m_curText->runAction(engine::FadeOut::create(seconds));
    if (m_textAnimationNode)
        m_textAnimationNode->runAction(engine::FadeOut::create(seconds));
}

// m_curText is null during the wait, so setTextVisible and the other helpers leave the fading text
// alone. The 0.4 s wait outlasts the 0.3 s fade, so a node used for two texts in a row has faded
// out before it fades in. The strings are captured by value because the arguments may be gone by
// then.
void StageGuide::doNextText(const std::string& text, const std::string& nodeName, bool immediate)
{
    if (m_curText) {
        fadeTextOut(TEXT_FADE_SECONDS);
        m_curText = nullptr;
    }
    runAfter(immediate ? 0.0f : NEXT_TEXT_DELAY, [this, text, nodeName, immediate] {
        if (!immediate && m_panel)
            m_panel->setOpacity(0);
        m_curText = dynamic_cast<engine::Text*>(UIHelper::getChild(m_stage, nodeName));
        setText(text);
    });
}

// With m_textNum at 2, "GUIDE_TEXT_BASICRULE%d" looks up GUIDE_TEXT_BASICRULE2.
std::string StageGuide::getDiscrebeText(const char* format) const
{
    return TextMgr::VALUE(formatString(format, m_textNum));
}

// Makes blockId the guided block, or clears it when the stage has no such block. The region is not
// stored: stopObj and isTouchGuideObj collect it again from m_guideObj.
void StageGuide::ObjMove(const std::string& blockId)
{
    m_guideObj = m_stage->getBlockObj(blockId);
    if (!m_guideObj)
        return;
    std::vector<BlockObj*> region;
    m_stage->setObjSmameAdjasByColor(region, m_guideObj);
    for (BlockObj* block : region)
        block->doGuideAction();
}

void StageGuide::stopObj(bool flag)
{
    if (!m_guideObj)
        return;
    std::vector<BlockObj*> region;
    m_stage->setObjSmameAdjasByColor(region, m_guideObj);
    for (BlockObj* block : region)
        block->stopGuideAction(flag);
}

// Not a plain query: a hit hides the text and clears the dimming, a miss dims the stage and may
// bring up the tip. Without a guided block it returns false and changes nothing.
bool StageGuide::isTouchGuideObj(engine::Touch* touch)
{
    if (!m_guideObj)
        return false;
    std::vector<BlockObj*> region;
    m_stage->setObjSmameAdjasByColor(region, m_guideObj);
    const bool hit =
        std::any_of(region.begin(), region.end(), [touch](BlockObj* block) { return block->containsTouch(touch); });
    if (!hit) {
        setTouchObjPanel(false);
        return false;
    }
    if (m_panel) {
        m_panel->setOpacity(0);
        m_panel->setVisible(true);
    }
    setTextVisible(false);
    return true;
}

void StageGuide::setTouchObjPanel(bool hide)
{
    if (!m_panel)
        return;
    m_panel->setOpacity(hide ? 0 : DIM_OPACITY);
    m_panel->setVisible(true);
    if (hide) {
        setTextVisible(false);
        return;
    }
    engine::Text* tips = getGuideTipsText();
    // A tip that is already showing is left alone, so repeated misses do not restart its fade. It
    // becomes the current text and replaces the step's own text.
    if (tips && tips->getOpacity() < 5)
        doNextText(TextMgr::VALUE("GUIDE_TEXT_TIPS_1"), TIPS_TEXT, true);
}

engine::Text* StageGuide::getGuideTipsText()
{
    engine::Node* parent = UIHelper::getChild(m_stage, "GuideParent");
    if (!parent)
        return nullptr;
    if (auto* tips = dynamic_cast<engine::Text*>(UIHelper::getChild(parent, TIPS_TEXT)))
        return tips;
    engine::Text* tips = engine::Text::create();
    // Starts transparent so that the first miss passes the opacity test in setTouchObjPanel.
    tips->setOpacity(0);
    tips->setFontName(UIHelper::getTextFont());
    tips->setAnchorPoint(engine::Vec2(0.5f, 1));
    // Height 0 always falls under the limit in setText, which lifts the tip: one line of height 48
    // puts it at 144.
    tips->setPosition(engine::Vec2(0.5f * engine::Director::getInstance().getVisibleSize().width, 0));
    tips->setTextVerticalAlignment(engine::TextVAlignment::TOP);
    tips->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
    parent->addChild(tips, TIPS_TEXT_Z, TIPS_TEXT);
    return tips;
}

// Also leaves the character untouched when there is no current text, as during the wait in
// doNextText.
void StageGuide::setTextVisible(bool visible)
{
    if (!m_curText)
        return;
    const uint8_t opacity = visible ? 255 : 0;
    m_curText->setOpacity(opacity);
    if (m_textAnimationNode)
        m_textAnimationNode->setOpacity(opacity);
}

void StageGuide::setPanelVisible(bool visible)
{
    if (!m_panel)
        return;
    // Showing it again gives back the dimming of the start.
    m_panel->setOpacity(visible ? DIM_OPACITY : 0);
}

void StageGuide::setObjsZorder(int z)
{
    for (BlockObj* block : m_stage->getObjs())
        block->setLocalZ(z);
}

void StageGuide::setTextZorder(int z)
{
    if (m_curText)
        m_curText->setLocalZOrder(z);
    if (m_textAnimationNode)
        m_textAnimationNode->setLocalZOrder(z);
}

void StageGuide::setTextPostY(float y)
{
    if (m_curText)
        m_curText->setPositionY(y);
    if (m_textAnimationNode)
        m_textAnimationNode->setPositionY(y);
}

bool StageGuide::doGuidedTap(engine::Touch* touch, bool last, float delay)
{
    if (!isTouchGuideObj(touch))
        return false;
    handOnGuidedTap(last, delay);
    return true;
}

// Call only after a hit, with m_guideObj set. The bobbing stops before the stage takes the tap,
// because the tap can change the colours from which stopObj finds the region.
void StageGuide::handOnGuidedTap(bool last, float delay)
{
    m_isTouchEnabled = false;
    stopObj(last);
    m_stage->doTouchBlock(m_guideObj);
    // The step may be raised after this call, because the entry action reads m_step only when the
    // delay has run out.
    doNextGuide(delay);
    ++m_step;
}

// The number goes up before the lookup, so a series whose first text was shown with m_textNum at 1
// goes on with number 2. An empty text ends it, and the script moves to the next step instead.
void StageGuide::doTextSeries(const char* format, const std::string& nodeName, float delay)
{
    m_isTouchEnabled = false;
    ++m_textNum;
    const std::string text = getDiscrebeText(format);
    if (!text.empty()) {
        doNextText(text, nodeName, false);
        return;
    }
    ++m_step;
    doNextGuide(delay);
}
