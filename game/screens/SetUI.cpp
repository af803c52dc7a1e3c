/*
 * Runs the settings panel over the map, from its entry animation to its handover. init loads the
 * layout, starts "In" and holds touches back through m_isCanTouch until that animation is done;
 * afterwards onButtonTouch sends each released button to its action by node name. Actions that
 * leave the panel clear the flag first, so no second action can start during the exit. The map
 * pointer is kept for the whole life of the panel, because Back returns the map through it and the
 * credits and contact panels are added to it.
 */
#include "game/screens/SetUI.h"

#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Random.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Text.h"
#include "game/map/SelectLayer.h"
#include "game/resources/GameSound.h"
#include "game/resources/SoundMgr.h"
#include "game/resources/TextMgr.h"
#include "game/screens/AboutUI.h"
#include "game/screens/ContactUI.h"
#include "game/screens/OverlayOpener.h"
#include "game/services/ChannelMgr.h"
#include "game/services/KTPlayMgr.h"
#include "game/services/MakerLinks.h"
#include "game/services/Platform.h"
#include "game/services/Share.h"
#include "game/ui/Initialised.h"
#include "game/ui/UIHelper.h"

#include <utility>

namespace {

constexpr const char* MAP_MUSIC = "TID_SOUND_CHOOSE_BGM";
constexpr const char* SHARE_FILE = "screenshoot_vnk2.png";
constexpr int SHARE_WORDS = 5;

// Pairs of text node name and text id, which setText walks; a node that the layout lacks is
// skipped.
const std::pair<const char*, const char*> TEXTS[] = {
    {"MusicText", "SET_TEXT_MUSIC"}, {"SoundText", "SET_TEXT_SOUND"},  {"ShareText", "SET_TEXT_SHARE"},
    {"AboutText", "SET_TEXT_ABOUT"}, {"KTText", "SET_TEXT_KT"},        {"RateText", "SET_TEXT_RATE"},
    {"MoreText", "SET_TEXT_MORE"},   {"ContactText", "SET_TEXT_WEIBO"}};
// "KTBT" is not in this list because setBTEvents wires it only when the social switch is on, and
// hides it otherwise.
const char* const BUTTONS[] = {"BackBT", "MusicBT", "SoundBT", "ShareBT", "AboutBT", "RateBT", "MoreBT", "ContactBT"};

void flipMusic()
{
    GameSound::getInstance()->musicSwitch(MAP_MUSIC);
}

void flipSound()
{
    SoundMgr::getInstance()->soundSwitch();
}

void openSocial()
{
    if (KTPlayMgr::isCanUseKT())
        KTPlayMgr::showKTPlay();
    else
        __Platform::openUrl(MakerLinks::socialPage());
}

} // namespace

SetUI* SetUI::create(SelectLayer* map)
{
    return initialised(new SetUI(), map);
}

bool SetUI::init(SelectLayer* map)
{
    if (!engine::Layer::init())
        return false;
    setName("SetUI");
    m_selectLayer = map;
    addCsbNode();
    addKeyReleasedListener([this](auto code, auto* event) { onKeyReleased(code, event); });
    return true;
}

void SetUI::addCsbNode()
{
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    m_csbNode = UIHelper::addLayoutNode(this, LAYOUT_FILE);
    if (m_csbNode) {
        // Scaled by width alone, with the same factor for height: a 640 wide background on a 960
        // wide view gets 1.5. The width test avoids a division by zero.
        if (engine::Node* bg = UIHelper::getChild(m_csbNode, "SetBg"); bg && bg->getContentSize().width > 0)
            bg->setScale(visible.width / bg->getContentSize().width);
        m_timeline = UIHelper::runActionTimeline(m_csbNode, LAYOUT_FILE, "In", false);
        m_musicTimeline = addSwitch("MusicNode", MUSIC_LAYOUT_FILE, SoundMgr::getInstance()->isMusicOn());
        m_soundTimeline = addSwitch("SoundNode", SOUND_LAYOUT_FILE, SoundMgr::getInstance()->isSoundOn());
    }
    // This runs outside the layout check, so the back key comes to life even when no layout was
    // loaded.
    runAction(engine::Sequence::create(engine::DelayTime::create(TOUCH_ON_DELAY),
                                       engine::CallFunc::create([this] { m_isCanTouch = true; })));
    setText();
    setBTEvents();
}

// The timeline has to run on the switch's node before a clip can be played on it. A switch that is
// off is put straight into "Closed"; one that is on stays as its layout shows it. The returned
// pointer may be null, which doSwitch allows for.
engine::ActionTimeline* SetUI::addSwitch(const char* nodeName, const char* file, bool on)
{
    engine::Node* node = UIHelper::getChild(m_csbNode, nodeName);
    engine::ActionTimeline* timeline = node ? engine::LayoutLoader::createTimeline(file) : nullptr;
    if (!timeline)
        return nullptr;
    node->runAction(timeline);
    if (!on)
        timeline->play("Closed", false);
    return timeline;
}

void SetUI::setText()
{
    const bool social = ChannelMgr::getInstance()->isKTEnabled();
    for (const auto& [name, id] : TEXTS) {
        auto* text = dynamic_cast<engine::Text*>(UIHelper::getChild(m_csbNode, name));
        if (!text)
            continue;
        text->setString(TextMgr::VALUE(id));
        if (std::string(name) == "KTText")
            text->setVisible(social);
    }
}

void SetUI::setBTEvents()
{
    // One handler serves every button, so a new button needs its name in BUTTONS and a branch in
    // onButtonTouch.
    auto handler = [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onButtonTouch(sender, type); };
    UIHelper::addTouchListeners(m_csbNode, BUTTONS, handler);
    if (auto* social = dynamic_cast<engine::Widget*>(UIHelper::getChild(m_csbNode, "KTBT"))) {
        if (ChannelMgr::getInstance()->isKTEnabled())
            social->addTouchEventListener(handler);
        else
            social->setVisible(false);
    }
}

void SetUI::onButtonTouch(engine::Ref* sender, engine::Widget::TouchEventType type)
{
    if (!m_isCanTouch)
        return;
    // The effect gets every touch phase, since a press has to be shown before its release; the
    // action below waits for ENDED.
    doBTEffect(sender, type, false, BT_SOUND_CLICK);
    if (type != engine::Widget::TouchEventType::ENDED)
        return;
    const std::string name = static_cast<engine::Node*>(sender)->getName();
    if (name == "SoundBT")
        doSound();
    else if (name == "BackBT")
        doBack();
    else if (name == "MusicBT")
        doMusic();
    else if (name == "ShareBT")
        doShare();
    else if (name == "AboutBT")
        chgToAboutUI();
    else if (name == "KTBT")
        runAction(
            engine::Sequence::create(engine::DelayTime::create(SOCIAL_DELAY), engine::CallFunc::create(openSocial)));
    else if (name == "RateBT")
        openUrlLocked(m_isCanTouch, MakerLinks::storePage(), LINK_LOCK_SECONDS, LINK_DELAY);
    else if (name == "MoreBT")
        openUrlLocked(m_isCanTouch, MakerLinks::moreGamesPage(), LINK_LOCK_SECONDS, LINK_DELAY);
    else if (name == "ContactBT")
        doContact();
}

// Here on is the state before the flip, so a switch that is on plays "Close". The setting itself
// changes only after SWITCH_SECONDS, together with the unlock. Touches must stay locked until
// then: doMusic and doSound read the state from SoundMgr at the tap, and a second tap before the
// flip would still read the old one.
void SetUI::doSwitch(engine::ActionTimeline* timeline, bool on, void (*flip)())
{
    m_isCanTouch = false;
    if (timeline)
        timeline->play(on ? "Close" : "Open", false);
    runAction(
        engine::Sequence::create(engine::DelayTime::create(SWITCH_SECONDS), engine::CallFunc::create([this, flip] {
                                     m_isCanTouch = true;
                                     flip();
                                 })));
}

void SetUI::doMusic()
{
    doSwitch(m_musicTimeline, SoundMgr::getInstance()->isMusicOn(), flipMusic);
}

void SetUI::doSound()
{
    doSwitch(m_soundTimeline, SoundMgr::getInstance()->isSoundOn(), flipSound);
}

void SetUI::doShare()
{
    engine::Sprite* icon = engine::Sprite::create("AppIcon.png");
    setTouch(m_isCanTouch, false, true, LINK_LOCK_SECONDS);
    const std::string title = TextMgr::VALUE("TID_APP_NAME");
    // The remainder runs from 0 to 4 and the added 1 makes it 1 to 5, matching text ids that count
    // from 1. A draw of 12 gives 2, then 3, so "TID_UI_SHARE_WORDS3" is used.
    const int n = static_cast<int>(engine::Random::getInstance().rand32() % SHARE_WORDS) + 1;
    const std::string message = TextMgr::VALUE("TID_UI_SHARE_WORDS" + std::to_string(n));
    if (!icon)
        return;
    // Title and message are captured by value and the panel is not captured at all, so the
    // callback does not depend on the panel still being there.
    BaseUI::saveToFile(icon, SHARE_FILE, [title, message](engine::RenderTexture*, const std::string&) {
        __Share::systemShare(title, message, MakerLinks::shareLink(), SHARE_FILE);
    });
}

// Two timed steps start together on the panel. The credits are added to the map after 0.67 s,
// while the exit is given 1.25 s. ABOUT_DELAY must stay below CLOSE_SECONDS, because removing the
// panel also ends its actions and the credits would then never come. The map is not given back
// here.
void SetUI::chgToAboutUI()
{
    m_isCanTouch = false;
    SelectLayer* map = m_selectLayer;
    runAction(engine::Sequence::create(engine::DelayTime::create(ABOUT_DELAY), engine::CallFunc::create([map] {
                                           if (AboutUI* about = AboutUI::create(map))
                                               map->addChild(about, UIHelper::POPUP_Z);
                                       })));
    doUIExit(m_timeline, engine::RemoveSelf::create(), "Out", CLOSE_SECONDS);
}

// A single sequence does the whole handover: "Out" starts at once, the contact panel comes after
// 0.6 s, and this panel removes itself 1.0 s later, about 1.6 s after the tap. The map pointer is
// copied to a local so that the callback needs nothing of the panel.
void SetUI::doContact()
{
    m_isCanTouch = false;
    if (m_timeline)
        m_timeline->play("Out", false);
    SelectLayer* map = m_selectLayer;
    runAction(engine::Sequence::create(engine::DelayTime::create(CONTACT_DELAY), engine::CallFunc::create([map] {
                                           if (ContactUI* contact = ContactUI::create(map))
                                               map->addChild(contact, UIHelper::POPUP_Z);
                                       }),
                                       engine::DelayTime::create(CONTACT_REMOVE_DELAY), engine::RemoveSelf::create()));
}

void SetUI::doBack()
{
    m_isCanTouch = false;
    const OverlayOpener opener = OverlayOpener::of(m_selectLayer, SCENE_KIND_MAP);
    // Giving the map back comes before the removal, which may destroy the panel and so has to be
    // the last step.
    doUIExit(m_timeline, engine::CallFunc::create([this, opener] {
                 opener.giveBack();
                 removeFromParentAndCleanup(true);
             }),
             "Out", CLOSE_SECONDS);
}

void SetUI::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event)
{
    if (takeBackKey(code, event, m_isCanTouch))
        doBack();
}
