/*
 * Asks now and then whether the player likes the game, and leads the answer to the store or the
 * maker's other games. show decides from saved settings whether the prompt is due, and init builds
 * three pages of the same size on top of each other: question, rating and feedback. Just one is
 * visible at a time, and the question's buttons switch to one of the other two. Their buttons
 * close the prompt through back(), and some then open a page. Opening the store page switches the
 * prompt off until the version changes.
 */
#include "game/screens/RateUI.h"

#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "game/map/SelectBTsUI.h"
#include "game/map/SelectLayer.h"
#include "game/resources/TextMgr.h"
#include "game/services/MakerLinks.h"
#include "game/services/PackageUtil.h"
#include "game/services/Platform.h"
#include "game/ui/Initialised.h"
#include "game/ui/TableFormat.h"
#include "game/ui/UIHelper.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr const char* FRAME = "evaluate_frame.png";
constexpr const char* BUTTON_FRAME = "common_route.png";
constexpr const char* STARS = "rate_five_star.png";
constexpr int FRAME_Z = 10;
constexpr float LABEL_Y = 0.75f;
constexpr float LABEL_BOX_WIDTH = 0.8f;
constexpr float LABEL_BOX_HEIGHT = 0.5f;
constexpr float LINE_HEIGHT = 1.5f;
constexpr float BUTTON_Y = 0.08f;
constexpr float BUTTON_STEP = 0.1f;
// Continues the button numbering: buttons 0, 1 and 2 sit at 0.08, 0.18 and 0.28 of the page
// height, and the stars take the next step at 0.38.
constexpr int STARS_INDEX = 3;

int64_t nowSeconds()
{
    return static_cast<int64_t>(std::floor(engine::Clock::getInstance().nowSeconds()));
}

std::string withAppName(const std::string& id)
{
    return formatTableText(TextMgr::VALUE(id), TextMgr::VALUE("TID_APP_NAME").c_str());
}

} // namespace

bool RateUI::show(engine::Node* parent, engine::Node* backdrop, int z)
{
    engine::KeyValueStore& settings = engine::KeyValueStore::getInstance();
    const std::string version = PackageUtil::version();
    // A new version, or a first run with nothing saved, enables the prompt again even after a
    // rating. It also restarts the wait, so the prompt cannot appear in this same call as long as
    // WAIT_SECONDS is above zero.
    if (settings.getString(KEY_RATE_VERSION, "") != version) {
        settings.setString(KEY_RATE_VERSION, version);
        settings.setBool(KEY_RATE_ENABLE, true);
        settings.setDouble(KEY_RATE_LAST_RATE_TIME, static_cast<double>(nowSeconds()));
    }
    if (!settings.getBool(KEY_RATE_ENABLE, false))
        return false;
    // A wait of exactly WAIT_SECONDS is enough. With no saved time, 0 makes the wait as long as
    // the clock itself.
    if (nowSeconds() - static_cast<int64_t>(settings.getDouble(KEY_RATE_LAST_RATE_TIME, 0)) < WAIT_SECONDS)
        return false;
    auto* prompt = initialised(new RateUI(), backdrop);
    if (!prompt)
        return false;
    parent->addChild(prompt, z);
    // Written only once the prompt is on parent, so a failed creation leaves the old time and the
    // next call can try again. A player who picks neither a rating nor feedback is asked again
    // after another full wait.
    settings.setDouble(KEY_RATE_LAST_RATE_TIME, static_cast<double>(nowSeconds()));
    return true;
}

bool RateUI::init(engine::Node* /*backdrop*/)
{
    if (!engine::Layer::init())
        return false;
    setName("RateUI");
    swallowTouches(this);

    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    // Must exist before the pages, because createPage copies its size and position. It is also
    // added first, so the pages, siblings added later at the same z, are drawn over the frame.
    m_contentNode = engine::Node::create();
    m_contentNode->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_contentNode->setContentSize(visible * SIZE_OF_VISIBLE);
    m_contentNode->setPosition(visible.width / 2, visible.height / 2);
    addChild(m_contentNode);
    // The frame is optional: the pages hang on the layer and not on the frame, so they work
    // without it. FRAME_Z orders it only among the children of m_contentNode.
    m_frame = engine::Sprite::createWithSpriteFrameName(FRAME);
    if (m_frame) {
        m_frame->setPosition(visible.width * SIZE_OF_VISIBLE / 2, visible.height * SIZE_OF_VISIBLE / 2);
        m_contentNode->addChild(m_frame, FRAME_Z);
    }
    initAskNode();
    initRateNode();
    initFeedbackNode();
    // All three pages are created visible and overlap, so two must be hidden here to leave the
    // question alone on screen.
    m_rateNode->setVisible(false);
    m_feedbackNode->setVisible(false);
    return true;
}

engine::Node* RateUI::createPage()
{
    engine::Node* page = engine::Node::create();
    page->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    page->setContentSize(m_contentNode->getContentSize());
    page->setPosition(m_contentNode->getPosition());
    addChild(page);
    return page;
}

void RateUI::initAskNode()
{
    m_askNode = createPage();
    createLabel(m_askNode, withAppName("TID_RATE_ARE_YOU_HAPPY"));
    createButton(
        m_askNode,
        [this] {
            m_askNode->setVisible(false);
            m_feedbackNode->setVisible(true);
        },
        TextMgr::VALUE("TID_RATE_UNHAPPY"), 0);
    createButton(
        m_askNode,
        [this] {
            m_askNode->setVisible(false);
            m_rateNode->setVisible(true);
        },
        TextMgr::VALUE("TID_RATE_HAPPY"), 1);
}

void RateUI::initRateNode()
{
    m_rateNode = createPage();
    createLabel(m_rateNode, withAppName("TID_RATE_RATE_TITLE"));
    createButton(
        m_rateNode,
        [this] {
            back();
            moreGame();
        },
        TextMgr::VALUE("TID_RATE_CHG_PLAY"), 0);
    createButton(
        m_rateNode, [this] { back(); }, TextMgr::VALUE("TID_RATE_LATER"), 1);
    // The prompt is closed before the store page opens, so it is already gone when the player
    // returns to the game.
    createButton(
        m_rateNode,
        [this] {
            back();
            rateGame();
        },
        TextMgr::VALUE("TID_RATE_RATE"), 2);
    if (engine::Sprite* stars = engine::Sprite::create(STARS)) {
        const engine::Size size = m_rateNode->getContentSize();
        stars->setPosition(0.5f * size.width, (BUTTON_Y + BUTTON_STEP * STARS_INDEX) * size.height);
        m_rateNode->addChild(stars);
    }
}

void RateUI::initFeedbackNode()
{
    m_feedbackNode = createPage();
    createLabel(m_feedbackNode, TextMgr::VALUE("TID_RATE_FEEDBACK_TITLE"));
    createButton(
        m_feedbackNode,
        [this] {
            back();
            moreGame();
        },
        TextMgr::VALUE("TID_RATE_CHG_PLAY"), 0);
    createButton(
        m_feedbackNode, [this] { back(); }, TextMgr::VALUE("TID_RATE_NO_THANKS"), 1);
    // This button calls the same rateGame as the rating page, so choosing feedback also opens the
    // store page and ends the prompts for this version.
    createButton(
        m_feedbackNode,
        [this] {
            back();
            rateGame();
        },
        TextMgr::VALUE("TID_RATE_FEEDBACK"), 2);
}

void RateUI::createLabel(engine::Node* page, const std::string& text)
{
    const engine::Size size = page->getContentSize();
    // The text wraps inside a box 0.8 of the page wide and 0.5 high. Centred at 0.75, the box
    // covers the upper half of the page, from 0.5 to 1.0, clear of the button centres below.
    engine::Label* label =
        engine::Label::createWithTTF(text, UIHelper::getTextFont(), LABEL_FONT_SIZE,
                                     engine::Size(LABEL_BOX_WIDTH * size.width, LABEL_BOX_HEIGHT * size.height),
                                     engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    // Scales the font's own line height, so the spacing follows the chosen font.
    label->setLineHeight(LINE_HEIGHT * label->getLineHeight());
    label->setTextColor(engine::Color4B::WHITE);
    label->setPosition(0.5f * size.width, LABEL_Y * size.height);
    page->addChild(label);
}

void RateUI::createButton(engine::Node* page, std::function<void()> callback, const std::string& title, int index)
{
    engine::Button* button =
        engine::Button::create(BUTTON_FRAME, BUTTON_FRAME, BUTTON_FRAME, engine::TextureResType::PLIST);
    button->setTitleText(title);
    button->setTitleFontName(UIHelper::getTextFont());
    button->setTitleFontSize(BUTTON_FONT_SIZE);
    const engine::Size size = page->getContentSize();
    // Index 0 is the lowest button and each higher index sits one BUTTON_STEP further up.
    button->setPosition(0.5f * size.width, (BUTTON_Y + BUTTON_STEP * static_cast<float>(index)) * size.height);
    // The callback may close the prompt: nothing of it is used after the call.
    button->addTouchEventListener([this, callback](engine::Ref* sender, engine::Widget::TouchEventType type) {
        // Runs for each touch event, while the callback runs only on ENDED. The effect comes first
        // because it needs this prompt and the sender, which the callback may remove.
        doBTEffect(sender, type, true, BT_SOUND_CLICK);
        if (type == engine::Widget::TouchEventType::ENDED)
            callback();
    });
    page->addChild(button);
}

void RateUI::back()
{
    // On the map's button bar the bar is brought back in and the map behind it is faded; with
    // another kind of parent both casts are skipped and the prompt is just removed.
    if (auto* bar = dynamic_cast<SelectBTsUI*>(getParent())) {
        bar->doAction("In", false);
        if (auto* map = dynamic_cast<SelectLayer*>(bar->getParent()))
            map->fadeAction(MAP_FADE_SECONDS, false);
    }
    // Last, because getParent() is needed above and the removal can destroy this prompt.
    removeFromParentAndCleanup(true);
}

void RateUI::rateGame()
{
    __Platform::openUrl(MakerLinks::storePage());
    engine::KeyValueStore& settings = engine::KeyValueStore::getInstance();
    // Just KEY_RATE_ENABLE is cleared. The saved version stays, and show sets the flag again when
    // that version no longer matches.
    settings.setBool(KEY_RATE_ENABLE, false);
}

void RateUI::moreGame()
{
    // Leaves KEY_RATE_ENABLE alone, so looking at other games does not stop later prompts.
    __Platform::openUrl(MakerLinks::moreGamesPage());
}
