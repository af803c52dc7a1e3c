/*
 * Runs the credits layer: init changes the music and builds the layout, a delayed action slides
 * the scroll view into place, and the end of that slide starts the roll to the bottom.
 * m_isCanTouch gates the buttons and the back key, while m_isRolling lets the roll start just
 * once. Going back plays the exit first and swaps the panels and the music when it has ended.
 */
#include "game/screens/AboutUI.h"

#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/platform/Language.h"
#include "engine/scene/Director.h"
#include "engine/ui/ScrollView.h"
#include "game/map/SelectLayer.h"
#include "game/resources/GameSound.h"
#include "game/screens/SetUI.h"
#include "game/services/MakerLinks.h"
#include "game/services/Platform.h"
#include "game/stage/StageScreen.h"
#include "game/ui/Initialised.h"
#include "game/ui/UIHelper.h"

#include <utility>

namespace {

constexpr const char* CREDITS_MUSIC = "TID_SOUND_ABOUT_BGM";
constexpr const char* MAP_MUSIC = "TID_SOUND_CHOOSE_BGM";
// Fractions of the scroll view's inner size, used by placeForOtherLanguages: in an inner area 600
// wide and 1000 high the Facebook button goes to (210, 200), the Twitter button to (390, 200) and
// the about text to y 280.
constexpr float OTHER_ABOUT_Y = 0.28f;
constexpr float OTHER_LINKS_Y = 0.2f;
constexpr float OTHER_FACEBOOK_X = 0.35f;
constexpr float OTHER_TWITTER_X = 0.65f;
const char* const BUTTONS[] = {"BackBT", "WebBT", "FacebookBT", "WeiboBT", "TwitterBT"};

bool isChinese()
{
    return engine::Language::getInstance().current() == engine::LanguageType::Chinese;
}

} // namespace

AboutUI* AboutUI::create(SelectLayer* map)
{
    return initialised(new AboutUI(), map);
}

bool AboutUI::init(SelectLayer* map)
{
    if (!engine::Layer::init())
        return false;
    setName("AboutUI");
    m_selectLayer = map;
    GameSound::getInstance()->playMusic(CREDITS_MUSIC, true);
    addCsbNode();
    return true;
}

void AboutUI::addCsbNode()
{
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    StageScreen::addLayout(this, LAYOUT_FILE, m_csbNode, m_timeline);
    // Scales the background to the visible width, so 640 units on a 960 wide view give a scale of
    // 1.5. The width test avoids a division by zero.
    if (engine::Node* bg = UIHelper::getChild(m_csbNode, "AbouBg"); bg && bg->getContentSize().width > 0)
        bg->setScale(visible.width / bg->getContentSize().width);
    m_scrollView = dynamic_cast<engine::ScrollView*>(UIHelper::getChild(m_csbNode, "AboutScrollView"));
    if (m_scrollView) {
        m_scrollView->setEnabled(false);
        m_scrollView->setScrollBarEnabled(false);
        // Start of the slide: a view 800 high is put at y -400, and doScrollMove later brings it
        // to y 400.
        m_scrollView->setPositionY(-0.5f * m_scrollView->getContentSize().height);
    }
    // Locks the buttons while the layer opens. The lock ends after 1.0 s, when the 4 s slide has
    // only just begun, so the player can leave during it.
    setTouch(false);
    // The root panel gets its listener together with the start of the slide; a tap during the
    // first 0.67 s therefore has no slide to shorten.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(SLIDE_DELAY), engine::CallFunc::create([this] {
            doScrollMove(SLIDE_SECONDS);
            if (auto* root = dynamic_cast<engine::Widget*>(UIHelper::getChild(this, "RootPanel")))
                root->addTouchEventListener(
                    [this](engine::Ref*, engine::Widget::TouchEventType type) { onRootTouch(type); });
        })));
    setText();
    setBTEvents();
    if (!isChinese())
        placeForOtherLanguages();
    addKeyReleasedListener([this](auto code, auto* event) { onKeyReleased(code, event); });
}

void AboutUI::onRootTouch(engine::Widget::TouchEventType type)
{
    // Once the roll has begun there is no slide left to finish, so the tap is ignored.
    if (type != engine::Widget::TouchEventType::BEGAN || m_isRolling)
        return;
    // With its touch off the root panel no longer reacts, so the slide is shortened at most once.
    if (auto* root = dynamic_cast<engine::Widget*>(UIHelper::getChild(this, "RootPanel")))
        root->setTouchEnabled(false);
    if (!m_scrollView)
        return;
    // Discards the slow slide together with the call at its end; the roll then starts from the end
    // of the 0.2 s move instead.
    m_scrollView->stopAllActions();
    doScrollMove(SHORT_SLIDE_SECONDS);
    m_scrollView->setEnabled(true);
}

void AboutUI::placeForOtherLanguages()
{
    for (const char* name : {"QQText", "WeixinText", "WebBT", "WeiboBT"}) {
        if (engine::Node* node = UIHelper::getChild(m_csbNode, name))
            node->setVisible(false);
    }
    if (!m_scrollView)
        return;
    const engine::Size inner = m_scrollView->getInnerContainerSize();
    if (engine::Node* about = UIHelper::getChild(m_csbNode, "AboutText"))
        about->setPositionY(OTHER_ABOUT_Y * inner.height);
    if (engine::Node* facebook = UIHelper::getChild(m_csbNode, "FacebookBT"))
        facebook->setPosition(OTHER_FACEBOOK_X * inner.width, OTHER_LINKS_Y * inner.height);
    if (engine::Node* twitter = UIHelper::getChild(m_csbNode, "TwitterBT"))
        twitter->setPosition(OTHER_TWITTER_X * inner.width, OTHER_LINKS_Y * inner.height);
}

void AboutUI::setText()
{
    std::vector<std::pair<std::string, std::string>> texts = {
        {"AboutText", "ABOUT_TEXT_ABOUT"}, {"QQText", "ABOUT_TEXT_QQ"}, {"WeixinText", "ABOUT_TEXT_WEIXIN"}};
    // Adds the numbered pairs, for example "PositionText1" with "ABOUT_TEXT_POSITION1". Together
    // with the three fixed ones this makes 11 texts.
    for (int i = 1; i <= 4; ++i) {
        texts.emplace_back("PositionText" + std::to_string(i), "ABOUT_TEXT_POSITION" + std::to_string(i));
        texts.emplace_back("NameText" + std::to_string(i), "ABOUT_TEXT_NAME" + std::to_string(i));
    }
    for (const auto& [name, id] : texts) {
        UIHelper::setText(m_csbNode, name, id);
    }
}

void AboutUI::setBTEvents()
{
    auto handler = [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onButtonTouch(sender, type); };
    UIHelper::addTouchListeners(m_csbNode, BUTTONS, handler);
}

void AboutUI::onButtonTouch(engine::Ref* sender, engine::Widget::TouchEventType type)
{
    if (!m_isCanTouch)
        return;
    // Called before the test for ENDED, so the button effect is told of the other touch phases
    // too.
    doBTEffect(sender, type, false, BT_SOUND_CLICK);
    if (type != engine::Widget::TouchEventType::ENDED)
        return;
    const std::string name = static_cast<engine::Node*>(sender)->getName();
    if (name == "BackBT")
        doBack();
    else if (name == "WebBT")
        openUrl(isChinese() ? MakerLinks::gamesPage() : MakerLinks::facebookPage());
    else if (name == "FacebookBT")
        openUrl(MakerLinks::facebookPage());
    else if (name == "WeiboBT")
        openUrl(MakerLinks::weiboPage());
    else if (name == "TwitterBT")
        openUrl(MakerLinks::twitterPage());
}

void AboutUI::setTouch(bool on)
{
    m_isCanTouch = on;
    if (m_scrollView)
        m_scrollView->setEnabled(on);
    // The scroll view is tested again when the action fires, since a layout without one leaves the
    // pointer null.
    runAction(engine::Sequence::create(engine::DelayTime::create(TOUCH_LOCK_SECONDS), engine::CallFunc::create([this] {
                                           m_isCanTouch = true;
                                           if (m_scrollView)
                                               m_scrollView->setEnabled(true);
                                       })));
}

void AboutUI::doScrollMove(float seconds)
{
    if (!m_scrollView)
        return;
    const engine::Size size = m_scrollView->getContentSize();
    m_scrollView->runAction(engine::Sequence::create(
        engine::MoveTo::create(seconds, engine::Vec2(size.width / 2, size.height / 2)),
        engine::CallFunc::create([this] {
            // A second slide that ends after the roll has begun must not restart it.
            if (m_isRolling)
                return;
            m_isRolling = true;
            setTouch(true);
            // The roll time follows from the length of the content: an inner height of 3000 on a
            // visible height of 1000 gives 3000 / (1000 * 0.25) = 12 s, so longer credits roll at
            // the same speed.
            const float visibleHeight = engine::Director::getInstance().getVisibleSize().height;
            m_scrollView->scrollToBottom(m_scrollView->getInnerContainerSize().height / (visibleHeight * ROLL_SPEED),
                                         false);
        })));
}

void AboutUI::openUrl(const std::string& url)
{
    setTouch(false);
    // The link opens 0.3 s after the press, well inside the 1.0 s lock. url is captured by value
    // because the caller's string may be gone by then.
    runAction(engine::Sequence::create(engine::DelayTime::create(LINK_DELAY),
                                       engine::CallFunc::create([url] { __Platform::openUrl(url); })));
}

void AboutUI::doBack()
{
    setTouch(false);
    SelectLayer* map = m_selectLayer;
    // The closure passed here does the hand-over. Removing this layer is its last step, because
    // the removal can free the layer and nothing may use it afterwards.
    doUIExit(m_timeline, engine::CallFunc::create([this, map] {
                 if (SetUI* settings = SetUI::create(map))
                     map->addChild(settings, UIHelper::POPUP_Z);
                 GameSound::getInstance()->playMusic(MAP_MUSIC, true);
                 removeFromParentAndCleanup(true);
             }),
             "Out", BACK_SECONDS);
}

void AboutUI::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event)
{
    // The back key is given the same touch flag as the buttons and leads to the same exit.
    if (takeBackKey(code, event, m_isCanTouch))
        doBack();
}
