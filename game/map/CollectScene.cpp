/*
 * Builds the collection book from its layout, puts the picture on each collected card and runs the
 * way in and the way back to the map. init calls addCsbNode, which finds the page view and the
 * timeline and then runs the steps that depend on them. m_isCanTouch gates both the Back button
 * and the back key, and setCanTouch keeps the page view in step with it. Notifications return
 * control after the picture screen closes and carry the names of sounds to play.
 */
#include "game/map/CollectScene.h"

#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/ui/PageView.h"
#include "game/data/DynamicData.h"
#include "game/data/GameConstants.h"
#include "game/data/StringUtil.h"
#include "game/map/LoadingUI.h"
#include "game/map/PictureUI.h"
#include "game/resources/GameSound.h"
#include "game/ui/Initialised.h"
#include "game/ui/UIHelper.h"

namespace {

constexpr const char* LAYOUT_FILE = "collection_ui.csb";
constexpr int TOUCH_PRIORITY = -128;
constexpr uint8_t CURRENT_POINT_OPACITY = 255;
constexpr uint8_t OTHER_POINT_OPACITY = 150;

std::string pagePointName(int i)
{
    return formatString("PagePoint_%d", i);
}

} // namespace

engine::Scene* CollectScene::createScene()
{
    return sceneHolding(initialised(new CollectScene()));
}

CollectScene::~CollectScene()
{
    // A book that never entered the scene still has its listener.
    removeTouchListener(m_touchListener);
    releasePictures();
}

bool CollectScene::init()
{
    if (!engine::Layer::init())
        return false;
    setName("CollectScene");
    // The loading screen brought the sheets of the chapters with a collected picture.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("picture_01.plist");
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("picture_02.plist");
    GameSound::getInstance()->playMusic("TID_SOUND_COLLECTION_BGM", true);
    // Ratio of the visible width to the design width: 1 when they match, 1.5 on a view half as
    // wide again.
    m_zoom = engine::Director::getInstance().getVisibleSize().width / engine::Director::DESIGN_WIDTH;
    addCsbNode();
    // Comes after addCsbNode, which finds the page view; called earlier, it would set the flag but
    // leave the page view untouched.
    setCanTouch(true);

    m_touchListener = addTouchListener(this,
                                       {.began = &CollectScene::onTouchBegan,
                                        .moved = &CollectScene::onTouchMoved,
                                        .ended = &CollectScene::onTouchEnded,
                                        .cancelled = &CollectScene::onTouchCancelled},
                                       false, TOUCH_PRIORITY);

    addKeyReleasedListener([this](auto code, auto* event) { onKeyReleased(code, event); });
    engine::NotificationCenter& center = engine::NotificationCenter::getInstance();
    center.addObserver(
        this, [this](engine::Ref* object) { pictureUIRemove(object); }, NOTIFACATION_PICTURE_UI_REMOVE);
    center.addObserver(
        this, [this](engine::Ref* object) { timelineCallBack(object); }, NOTIFACATION_TIMELINE_ACTION);
    return true;
}

// The observers capture this, so they must be gone before the scene is destroyed, or a later
// notification would call into a dead object. They are added in init and not on entering, so a
// book that has left gets no more notifications.
void CollectScene::onExit()
{
    engine::Layer::onExit();
    removeTouchListener(m_touchListener);
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void CollectScene::addCsbNode()
{
    m_csbNode = UIHelper::addLayoutNode(this, LAYOUT_FILE);
    if (m_csbNode) {
        m_pageView = dynamic_cast<engine::PageView*>(UIHelper::getChild(m_csbNode, "CollectPageView"));
        if (m_pageView)
            m_pageView->scrollToPage(0);
    }
    // The timeline is held still here and plays "In" only after IN_DELAY, 1.5 s. The delayed call
    // copies the pointer, which was checked just before.
    m_timeline = UIHelper::runPausedTimeline(m_csbNode, LAYOUT_FILE);
    if (m_timeline) {
        UIHelper::postFrameEvents(m_timeline);
        engine::ActionTimeline* timeline = m_timeline;
        runAction(engine::Sequence::create(engine::DelayTime::create(IN_DELAY),
                                           engine::CallFunc::create([timeline] { timeline->play("In", false); })));
    }
    refreshBg();
    initPictures();
    doBTEvent();
    // The points are polled every 0.1 s, so they follow the page however it was changed, by a
    // swipe or by scrollToPage.
    schedule([this](float dt) { refreshPagePoint(dt); }, "refreshPagePoint", PAGE_POINT_INTERVAL);
}

// Scales the background evenly to the visible width: 720 wide on a 1080 wide view gives 1.5. The
// content size does not include the scale, so calling this again, as pictureUIRemove does, gives
// the same result instead of growing it. The width check avoids a division by zero.
void CollectScene::refreshBg()
{
    engine::Node* bg = UIHelper::getChild(this, "CollectBg");
    if (!bg || bg->getContentSize().width <= 0)
        return;
    bg->setScale(engine::Director::getInstance().getVisibleSize().width / bg->getContentSize().width);
}

// Gives back the one reference that initPictures took for each card. m_activeCard is an index into
// m_pictures, so it has to be reset with the list, or getActiveCard would read past its end.
void CollectScene::releasePictures()
{
    for (Card& card : m_pictures)
        card.node->release();
    m_pictures.clear();
    m_activeCard = -1;
}

// Finds the cards by name, such as "Picture_2_3" for chapter 2, picture 3, and lists them chapter
// by chapter. Releasing the old list first makes a second call neither leak references nor list a
// card twice. A node missing from the layout is skipped and shifts the later indices, so a card's
// place must be read from its chapt and nums, not worked out from its index.
void CollectScene::initPictures()
{
    releasePictures();
    for (int chapt = 1; chapt <= CHAPTERS; ++chapt) {
        for (int nums = 1; nums <= PICTURES_PER_CHAPTER; ++nums) {
            engine::Node* node = UIHelper::getChild(this, formatString("Picture_%d_%d", chapt, nums));
            if (!node)
                continue;
            const CollectCfg row = CollectMgr::getInstance()->getCollectCfg(chapt, nums);
            // The tag carries the stage id, so a card can be traced to its row; a place without a
            // row gets 0.
            node->setTag(row.Sid);
            if (DynamicData::getInstance()->isCollectPicture(row.Sid)) {
                // Only a collected card changes its frame; the others keep the face the layout
                // gave them.
                if (auto* sprite = dynamic_cast<engine::Sprite*>(node))
                    sprite->setSpriteFrame(row.PictureRes);
            }
            // The list holds plain pointers; the extra reference keeps them valid even if a card
            // is taken out of its parent. releasePictures must balance it.
            node->retain();
            m_pictures.push_back({node, chapt, nums});
        }
    }
}

void CollectScene::doBTEvent()
{
    auto* back = dynamic_cast<engine::Widget*>(UIHelper::getChild(this, "BackBT"));
    if (!back)
        return;
    back->addTouchEventListener([this](engine::Ref* sender, engine::Widget::TouchEventType type) {
        if (!m_isCanTouch)
            return;
        // Runs for each phase of the touch, while only its end leaves the book.
        doBTEffect(sender, type, false, BT_SOUND_CLICK);
        if (type == engine::Widget::TouchEventType::ENDED)
            doBack();
    });
}

// Gives 0 without a page view, so loops over the pages simply do not run.
int CollectScene::getPageCount() const
{
    return m_pageView ? static_cast<int>(m_pageView->getPageCount()) : 0;
}

void CollectScene::refreshPagePoint(float /*dt*/)
{
    if (!m_pageView)
        return;
    // Page indices start at 0 and point names at 1: on index 2, PagePoint_3 gets opacity 255 and
    // the others 150.
    const int current = m_pageView->getCurrentPageIndex() + 1;
    for (int i = 1; i <= getPageCount(); ++i) {
        if (engine::Node* point = UIHelper::getChild(this, pagePointName(i)))
            point->setOpacity(i == current ? CURRENT_POINT_OPACITY : OTHER_POINT_OPACITY);
    }
}

// When out is true the nodes fade away, otherwise they fade in. Names that are not in the layout
// are skipped.
void CollectScene::fadeNodes(const std::vector<std::string>& names, float seconds, bool out)
{
    for (const std::string& name : names) {
        engine::Node* node = UIHelper::getChild(this, name);
        if (!node)
            continue;
        if (out)
            node->runAction(engine::FadeOut::create(seconds));
        else
            node->runAction(engine::FadeIn::create(seconds));
    }
}

void CollectScene::doPointsFade(float seconds, bool out)
{
    // The same points the refresh keeps lit: one per page.
    std::vector<std::string> names;
    for (int i = 1; i <= getPageCount(); ++i)
        names.push_back(pagePointName(i));
    fadeNodes(names, seconds, out);
}

void CollectScene::doBTFade(float seconds, bool out)
{
    fadeNodes({"BackBT"}, seconds, out);
}

void CollectScene::setCanTouch(bool canTouch)
{
    m_isCanTouch = canTouch;
    // The flag alone would stop the buttons and the key but still let the pages be swiped.
    if (m_pageView)
        m_pageView->setEnabled(canTouch);
}

void CollectScene::addPictureUI(int sid)
{
    if (PictureUI* picture = PictureUI::create(this, sid))
        addChild(picture, UIHelper::POPUP_Z);
}

// Touch comes back TOUCH_BACK_DELAY, 0.5 s, after the picture screen reports its removal, not at
// once.
void CollectScene::pictureUIRemove(engine::Ref* /*object*/)
{
    refreshBg();
    runAction(engine::Sequence::create(engine::DelayTime::create(TOUCH_BACK_DELAY),
                                       engine::CallFunc::create([this] { setCanTouch(true); })));
}

void CollectScene::timelineCallBack(engine::Ref* object)
{
    // The cast also covers a null object or one of another type: either plays nothing.
    if (auto* name = dynamic_cast<engine::StringObject*>(object))
        GameSound::getInstance()->playEventSound(name->getString().c_str());
}

void CollectScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event)
{
    if (takeBackKey(code, event, m_isCanTouch))
        doBack();
}

// Locks input first, so a second press cannot start the exit twice. "Out" plays after 0.1 s, and
// the fade to the map follows 1.0 s later, 1.1 s after the press. Without a timeline the waits
// still run and the book still closes.
void CollectScene::doBack()
{
    setCanTouch(false);
    if (m_pageView)
        m_pageView->scrollToPage(0);
    engine::ActionTimeline* timeline = m_timeline;
    runAction(engine::Sequence::create(engine::DelayTime::create(OUT_DELAY), engine::CallFunc::create([timeline] {
                                           if (timeline)
                                               timeline->play("Out", false);
                                       }),
                                       engine::DelayTime::create(OUT_SECONDS), engine::CallFunc::create([] {
                                           GameSound::getInstance()->playEffect("TID_SOUND_SCENE_CHANGE");
                                           LoadingUI::fadeToMap();
                                       })));
}
