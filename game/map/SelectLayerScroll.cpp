// The map's moving side: the background and its parallax, the scrollable height, pinch zoom,
// the opening scroll to the current stage and the step after it.
#include "game/map/SelectBTsUI.h"
#include "game/map/SelectLayer.h"

#include "engine/action/Actions.h"
#include "engine/platform/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListenerTouchAllAtOnce.h"
#include "engine/scene/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "game/data/DynamicData.h"
#include "game/data/StageMgr.h"
#include "game/data/StringUtil.h"
#include "game/resources/GameSound.h"
#include "game/screens/DownQuelmAppUI.h"
#include "game/ui/UIHelper.h"

#include <algorithm>
#include <cmath>

namespace {

// TAG only names the log's source; the other constants are shares of a screen's height or times in
// seconds, so the layout rules below hold on any screen size.
constexpr const char* TAG = "SelectLayer";
constexpr float MIN_HEIGHT_SCREENS = 1.3f;
constexpr float ABOVE_TOP_SCREENS = 0.4f;
constexpr float OPENING_FROM_TITLE_SECONDS = 0.6f;
constexpr float OPENING_SECONDS = 1.5f;
constexpr float OPENING_FROM_TOP = 0.7f;
constexpr float ARRIVAL_SECONDS = 1.0f;

// a / b, or 0 where b leaves no range.
float share(float a, float b)
{
    return b == 0 ? 0 : a / b;
}

} // namespace

// Stacks the two background pictures with their bottom left corners as anchors. The second one's
// height serves both as its offset and, doubled, as the background's height, so the two join
// without a gap only if they are equally tall. With a height of 1000 and m_scale 0.5, the second
// starts at y 500 and m_bgSize is 1000 high.
void SelectLayer::createBG()
{
    m_bgNode = engine::Node::create();
    addChild(m_bgNode, -1);
    engine::Sprite* pictures[2] = {};
    for (int i = 0; i < 2; ++i) {
        pictures[i] = engine::Sprite::create(formatString("select_bg_%02d.png", i + 1));
        if (!pictures[i])
            continue;
        pictures[i]->setScale(m_scale);
        pictures[i]->setAnchorPoint(engine::Vec2(0, 0));
        m_bgNode->addChild(pictures[i]);
    }
    if (pictures[0])
        pictures[0]->setPosition(engine::Vec2(0, 0));
    if (pictures[1]) {
        const engine::Size size = pictures[1]->getContentSize();
        pictures[1]->setPosition(engine::Vec2(0, size.height * m_scale));
        m_bgSize = engine::Size(size.width * m_scale, size.height * m_scale * 2);
    }

    if (engine::Node* layout = UIHelper::addLayoutNode(this, "choose_bg_ui.csb", 0))
        m_rootPanel = UIHelper::getChild(layout, "RootPanel");
}

// Takes over the layout's scroll view and sets it up for the map. Without one it returns at once,
// and no pinch listener is made either.
void SelectLayer::setSelectScroll(engine::Node* layout)
{
    m_selectScroll = dynamic_cast<engine::ScrollView*>(UIHelper::getChild(layout, "SelectScroll"));
    if (!m_selectScroll)
        return;
    m_selectScroll->setSwallowTouches(false);
    m_selectScroll->setScrollBarEnabled(false);
    m_selectScroll->setBounceEnabled(true);
    // The full size has to be read before refreshScrollSize shrinks the container. It caps every
    // later height and is the range that the parallax is measured against.
    m_fullInnerSize = m_selectScroll->getInnerContainerSize();
    refreshScrollSize();
    setScrollEvent(m_fullInnerSize);
    setStageBTs();
    initLines();
    // Percentages run from the top down, so 100 is the bottom of the map, and 50 is the middle of
    // its width.
    m_selectScroll->jumpToPercentBothDirection(engine::Vec2(50, 100));

    m_pinchListener = engine::EventListenerTouchAllAtOnce::create();
    m_pinchListener->onTouchesMoved = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
        onTouchesMoved(touches, event);
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(m_pinchListener, m_selectScroll);
}

// Fits the scrollable height to the progress made. With a screen of 1000, a top button at 500
// gives max(1300, 900) = 1300, and one at 2000 gives 2400, or 2200 if the full map is only that
// high. The result in m_innerSize is the size at zoom 1, from which the zooming code works.
void SelectLayer::refreshScrollSize()
{
    if (!m_selectScroll)
        return;
    const float screen = engine::Director::getInstance().getVisibleSize().height;
    const float top = getMaxBTUnlockPostY();
    // Never taller than the map itself, however high the top stage stands.
    const float height =
        std::min(m_fullInnerSize.height, std::max(MIN_HEIGHT_SCREENS * screen, top + ABOVE_TOP_SCREENS * screen));
    m_innerSize = engine::Size(m_fullInnerSize.width, height);
    m_selectScroll->setInnerContainerSize(m_innerSize);
}

// Height of the topmost unlocked button, or 0 when there is none, which leaves refreshScrollSize
// with its minimum. It uses the scroll view unchecked, so the caller has to test that first.
float SelectLayer::getMaxBTUnlockPostY()
{
    DynamicData* progress = DynamicData::getInstance();
    StageMgr* stages = StageMgr::getInstance();
    engine::Node* inner = m_selectScroll->getInnerContainer();
    float top = 0;
    const int rows = static_cast<int>(stages->getStages().size());
    for (int sid = 1; sid <= rows; ++sid) {
        // A completed fork is measured by its fork button, any other row by its stage button.
        engine::Button* button = getBT(sid, stages->isForks(sid) && progress->isStageComplete(sid));
        if (!button || !progress->isStageUnlock(sid) || !button->getParent())
            continue;
        // Going through world space brings buttons under different parents into the container's
        // own coordinates, which do not change with scrolling or zoom.
        const engine::Vec2 world = button->getParent()->convertToWorldSpace(button->getPosition());
        top = std::max(top, inner->convertToNodeSpace(world).y);
    }
    return top * m_scale;
}

// Applies a zoom, or ignores it if the map would become narrower than the screen: with a screen
// 640 wide and a map of 1280, anything below 0.5 is refused.
void SelectLayer::setScrollScale(float zoom)
{
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    if (visible.width / m_innerSize.width > zoom)
        return;
    m_selectScroll->getInnerContainer()->setScale(zoom);
    // The size is worked out from the unzoomed m_innerSize, so repeated zooms do not build on one
    // another.
    m_selectScroll->setInnerContainerSize(engine::Size(m_innerSize.width * zoom, m_innerSize.height * zoom));
    m_selectScroll->setContentSize(visible);
}

// Turns the change in distance between the first two fingers into a zoom. Fingers that go from 100
// to 110 apart at scale 1 ask for 1.1, which is then held between MIN_ZOOM and MAX_ZOOM.
void SelectLayer::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* /*event*/)
{
    if (touches.size() < 2)
        return;
    const float d1 = touches[0]->getPreviousLocation().distance(touches[1]->getPreviousLocation());
    const float d2 = touches[0]->getLocation().distance(touches[1]->getLocation());
    ENGINE_LOG_DEBUG(TAG, "world map touches moved: size=%ld, d1=%f , d2=%f", static_cast<long>(touches.size()), d1,
                     d2);
    // Fingers that were at one point give no ratio to zoom by.
    if (!(d1 > 0))
        return;
    // A tiny d1 can still make the quotient overflow, and clamping would turn infinity into a
    // sudden jump to MAX_ZOOM, hence the finite check that follows.
    const float zoom = d2 / d1 * m_selectScroll->getInnerContainer()->getScale();
    if (!std::isfinite(zoom))
        return;
    setScorllScale(touches, std::clamp(zoom, MIN_ZOOM, MAX_ZOOM));
}

// Zooms about the point between the fingers. It repeats setScrollScale's width test, because
// otherwise the container would be moved for a zoom that is then refused.
void SelectLayer::setScorllScale(const std::vector<engine::Touch*>& touches, float zoom)
{
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    if (visible.width / m_innerSize.width > zoom)
        return;
    engine::Node* inner = m_selectScroll->getInnerContainer();
    const float before = inner->getScale();
    const engine::Vec2 middle =
        (inner->convertToNodeSpace(touches[0]->getLocation()) + inner->convertToNodeSpace(touches[1]->getLocation())) *
        0.5f;
    // A container point p shows at position + p * scale, so keeping it in place means adding p *
    // (before - zoom). With position -100, p 200 and a zoom from 1 to 1.5, the new position is
    // -200, and the point stays at 100.
    engine::Vec2 position = inner->getPosition() + middle * (before - zoom);
    // Keeps the map's edges at or beyond the screen's. The inner min stops the lower bound from
    // rising above 0, since std::clamp needs its bounds in order.
    position.x = std::clamp(position.x, std::min(0.0f, visible.width - m_innerSize.width * zoom), 0.0f);
    position.y = std::clamp(position.y, std::min(0.0f, visible.height - m_innerSize.height * zoom), 0.0f);
    setScrollScale(zoom);
    // Resizing the container keeps its top edge; the point between the fingers is what stays.
    m_selectScroll->setInnerContainerPosition(position);
}

// Moves the background and the root panel along with the container. The size is captured by value,
// so the ratio stays tied to the full map even after refreshScrollSize shortens the scrollable
// part.
void SelectLayer::setScrollEvent(engine::Size fullInnerSize)
{
    m_selectScroll->addEventListener([this, fullInnerSize](engine::Ref*, engine::ScrollView::EventType type) {
        if (type != engine::ScrollView::EventType::CONTAINER_MOVED)
            return;
        const engine::Vec2 position = m_selectScroll->getInnerContainerPosition();
        const engine::Size visible = engine::Director::getInstance().getVisibleSize();
        // Container positions run from 0 down to minus the hidden length, so these shares run from
        // 0 to -1. With a full height of 3000, a screen of 1000 and position -1000, ky is -0.5,
        // and a background 2000 high moves to -500, half as far as the map.
        const float kx = share(position.x, fullInnerSize.width - visible.width);
        const float ky = share(position.y, fullInnerSize.height - visible.height);
        const float x = kx * (m_bgSize.width - visible.width);
        // While the container bounces past its edge the result falls outside this range, and the
        // background stays where it was instead of uncovering its own edge.
        if (visible.width - m_bgSize.width <= x && x <= 0)
            m_bgNode->setPositionX(x);
        const float y = ky * (m_bgSize.height - visible.height);
        if (visible.height - m_bgSize.height <= y && y <= 0)
            m_bgNode->setPositionY(y);
        if (m_rootPanel) {
            const engine::Size panel = m_rootPanel->getContentSize();
            m_rootPanel->setPosition(
                engine::Vec2(kx * (panel.width - visible.width), ky * (panel.height - visible.height)));
        }
    });
}

// Scrolls so that the button ends up in the middle of the screen's width and fromTop of a screen
// below its top edge.
void SelectLayer::scrollToBT(engine::Button* button, float seconds, float fromTop)
{
    if (!button || !button->getParent() || !m_selectScroll)
        return;
    const engine::Size inner = m_selectScroll->getInnerContainerSize();
    const engine::Vec2 position = m_selectScroll->getInnerContainerPosition();
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    const engine::Vec2 world = button->getParent()->convertToWorldSpace(button->getPosition());
    // Taking off the container's position makes the result independent of the current scroll; the
    // further half screen in x is what centres the button.
    const engine::Vec2 local =
        m_selectScroll->convertToNodeSpace(world - engine::Vec2(position.x + visible.width / 2, position.y));
    const float x = share(local.x * 100, inner.width - visible.width);
    // With a container 3000 high, a screen of 1000, the button at 2000 and fromTop 0.7, this is
    // (3000 - 2000 - 700) * 100 / 2000 = 15 percent.
    const float y = share((inner.height - local.y - visible.height * fromTop) * 100, inner.height - visible.height);
    // A button near an edge gives a value outside 0 to 100; the scroll then stops at the edge and
    // the button sits off its wished place.
    m_selectScroll->scrollToPercentBothDirection(engine::Vec2(std::clamp(x, 0.0f, 100.0f), std::clamp(y, 0.0f, 100.0f)),
                                                 seconds, false);
}

// Scrolls to where the player last was, then runs openingStep once the same number of seconds has
// passed. A missing target only drops the scroll; the step still follows.
void SelectLayer::scrollToLastBT(bool fromTitle)
{
    DynamicData* progress = DynamicData::getInstance();
    const bool reveal = progress->isNewUnlock();
    GameSound::getInstance()->playMusic("TID_SOUND_CHOOSE_BGM", true);
    const float seconds = fromTitle ? OPENING_FROM_TITLE_SECONDS : OPENING_SECONDS;
    // A last stage sid of 0 means that the last choice was a fork, so its fork button is looked up
    // instead.
    engine::Button* target = progress->getLastStageSid() != 0 ? getBT(progress->getLastStageSid(), false)
                                                              : getBT(progress->getLastForksChoiceSid(), true);
    scrollToBT(target, seconds, OPENING_FROM_TOP);
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                       engine::CallFunc::create([this, reveal] { openingStep(reveal); })));
}

bool SelectLayer::isStoryEndChangeDue() const
{
    return StageMgr::getInstance()->isStoryEnd(m_newComplete) &&
           DynamicData::getInstance()->isStageComplete(m_newComplete);
}

// Decides what follows the opening scroll. A reveal goes before the story's end guide, and that
// before the ordinary tutorial.
void SelectLayer::openingStep(bool reveal)
{
    DynamicData* progress = DynamicData::getInstance();
    const bool storyEndGuide = isCanSHowStoryEndGuide();
    // Whatever gives touch back later: the reveal's end, a tutorial's touch, the ending
    // node's "Change". With none of them the map is touchable now.
    bool touchComesLater = false;
    if (reveal || m_isNewCompleteForks) {
        doNewStage(m_isNewCompleteForks);
        progress->setNewUnlock(false);
        touchComesLater = true;
    } else if (storyEndGuide) {
        if (m_newComplete == 1) {
            progress->setShowStoryEndGuide(true);
            touchComesLater = addGuideUI();
        } else {
            touchComesLater = isStoryEndChangeDue();
        }
    } else {
        // addGuideUI does its work while being tested, so it stands first; the story's end is only
        // asked about when no guide took over.
        touchComesLater = addGuideUI() || isStoryEndChangeDue();
    }
    if (!touchComesLater)
        setIsCanTouch(true);

    // The app screen is tried last, only when no guide is up. If it shows, addOtherUIsAction locks
    // the map again, overruling an unlock made just above.
    if (storyEndGuide || m_guideKind != 0 || !DownQuelmAppUI::show(this))
        m_selectBTsUI->doAction("In", false);
    else
        addOtherUIsAction();
}

// Called by the title as it leaves: the map layer slides to its place in one second and then makes
// the shorter opening scroll of 0.6 s.
void SelectLayer::doStartToHere()
{
    runAction(engine::Sequence::create(engine::MoveTo::create(ARRIVAL_SECONDS, engine::Vec2(0, 0)),
                                       engine::CallFunc::create([this] {
                                           m_selectBTsUI->doTimeLine();
                                           scrollToLastBT(true);
                                       })));
}
