/*
 * Offers one button for each entry of a table of labels and test functions. init walks the table
 * to fill the list, and every button shares one handler, which finds the test again by the
 * button's name. Most tests call a service directly; those that need the layer get the scene as
 * their argument. The plain CSV test covers the list with a text layer that removes itself after a
 * while.
 */
#include "game/tools/RGameScene.h"

#include "engine/action/Actions.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "game/data/EncryptUtil.h"
#include "game/data/GameConstants.h"
#include "game/data/StringUtil.h"
#include "game/screens/RateUI.h"
#include "game/services/AdsBridge.h"
#include "game/services/AdsMgr.h"
#include "game/services/KTPlayMgr.h"
#include "game/services/LBMgr.h"
#include "game/services/MakerLinks.h"
#include "game/services/Share.h"
#include "game/ui/Initialised.h"

#include <json/json.h>

#include <new>
#include <utility>
#include <vector>

namespace {

constexpr float LIST_HEIGHT = 0.8f;
constexpr float TITLE_SIZE = 40;
constexpr float TEXT_SIZE = 15;
// Above the list, which init adds at order 1, so the text layer covers the buttons.
constexpr int TEXT_Z = 100;
constexpr int RATE_Z = 10;
constexpr int JSON_ITEMS = 10;
// These two names differ only in the case of the first letter, so the capital has to be kept: the
// encrypted test loads one and showPlainCsv the other.
constexpr const char* ENCRYPTED_TABLE = "Texts.csv";
constexpr const char* PLAIN_TABLE = "texts.csv";

using Test = void (*)(RGameScene*);

// The list, in order: each label and its test.
const std::vector<std::pair<std::string, Test>>& tests()
{
    // Built once, on the first call. The lambdas capture nothing, which is what lets them convert
    // to plain function pointers; whatever a test needs from the scene must come through its
    // parameter. A new entry gets its button and its dispatch from this table alone, but its label
    // must differ from the others. Some tests build on earlier ones: both share tests send the
    // file that the screenshot test saves, and the JSON read uses the name that writeJson writes.
    static const std::vector<std::pair<std::string, Test>> list = {
        {"显示KT收件箱", [](RGameScene*) { KTPlayMgr::showKTPlay(); }},
        {"上传分数到KT", [](RGameScene*) { LBMgr::getInstance()->reportScore(1000, "FIGHTING_FORCE"); }},
        {"显示评价页面", [](RGameScene* scene) { RateUI::show(scene, nullptr, RATE_Z); }},
        {"显示排行榜", [](RGameScene*) {}},
        {"截屏测试", [](RGameScene* scene) { BaseUI::saveToFile(scene, RGameScene::SHOT_FILE, nullptr); }},
        {"分享到微信测试",
         [](RGameScene*) { __Share::shareToWeiXin("标题", "内容", MakerLinks::shareLink(), RGameScene::SHOT_FILE); }},
        {"系统分享测试",
         [](RGameScene*) { __Share::systemShare("标题", "内容", MakerLinks::shareLink(), RGameScene::SHOT_FILE); }},
        {"写json", [](RGameScene* scene) { scene->writeJson(); }},
        {"读json", [](RGameScene*) { EncryptUtil::loadJson(RGameScene::JSON_FILE, false, true); }},
        {"读加密CSV", [](RGameScene*) { EncryptUtil::loadCsv(ENCRYPTED_TABLE, true, true); }},
        {"读未加密CSV", [](RGameScene* scene) { scene->showPlainCsv(); }},
        {"显示谷歌全屏广告", [](RGameScene*) { AdsBridge::showInterstitial("gad"); }},
        {"显示谷歌条幅广告", [](RGameScene*) { AdsBridge::showBanner(false, "gad"); }},
        {"隐藏谷歌条幅广告", [](RGameScene*) { AdsBridge::hideBanner("gad"); }},
        {"显示广点通全屏广告", [](RGameScene*) { AdsBridge::showInterstitial("gdt"); }},
        {"显示广点通横幅广告", [](RGameScene*) { AdsBridge::showBanner(false, "gdt"); }},
        {"隐藏广点通横幅广告", [](RGameScene*) { AdsBridge::hideBanner("gdt"); }},
        {"显示百度全屏广告", [](RGameScene*) { AdsBridge::showInterstitial("baidu"); }},
        {"显示百度横幅广告", [](RGameScene*) { AdsBridge::showBanner(false, "baidu"); }},
        {"隐藏百度横幅广告", [](RGameScene*) { AdsBridge::hideBanner("baidu"); }},
        {"显示360全屏广告", [](RGameScene*) { AdsBridge::showInterstitial("360"); }},
        {"显示360横幅广告", [](RGameScene*) { AdsBridge::showBanner(false, "360"); }},
        {"隐藏360横幅广告", [](RGameScene*) { AdsBridge::hideBanner("360"); }},
        {"显示配置全屏广告", [](RGameScene*) { AdsMgr::getInstance()->showInterstitial(); }},
        {"显示配置横幅广告", [](RGameScene*) { AdsMgr::getInstance()->showBannner(0); }},
        {"隐藏配置横幅广告", [](RGameScene*) { AdsMgr::getInstance()->hiddenBanner(); }},
    };
    return list;
}

} // namespace

engine::Scene* RGameScene::createScene()
{
    return sceneHolding(initialised(new (std::nothrow) RGameScene()));
}

bool RGameScene::init()
{
    if (!engine::Layer::init())
        return false;
    m_blackLayer = nullptr;
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    engine::ListView* list = engine::ListView::create();
    list->setDirection(engine::ScrollView::Direction::VERTICAL);
    list->setBounceEnabled(true);
    // The list takes the full width and 80% of the height. With its anchor in the middle and its
    // position at the screen's centre, a tenth of the height stays free above and below.
    list->setContentSize(engine::Size(visible.width, LIST_HEIGHT * visible.height));
    list->setInnerContainerSize(list->getContentSize());
    list->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    list->setPosition(visible.width / 2, visible.height / 2);
    addChild(list, 1);
    // One handler serves all the buttons; they are told apart later by the name that createButton
    // gives them.
    Handler handler = [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onButton(sender, type); };
    for (const auto& [label, test] : tests())
        list->pushBackCustomItem(createButton(handler, label));
    return true;
}

engine::Button* RGameScene::createButton(Handler& handler, std::string title)
{
    engine::Button* button = engine::Button::create();
    button->setTitleText(title);
    // onButton looks up the test by this name, so it has to be the unchanged label.
    button->setName(title);
    button->setTitleFontSize(TITLE_SIZE);
    button->addTouchEventListener(handler);
    return button;
}

// Cells fill downwards, then to the right, in columns half a screen wide. Index 13 is column 1,
// row 3: x is 3/4 of the visible width, and y is 1/20 + 3/10 = 0.35 of the visible height below
// the layer's top. init does not use it, as the list places its own items.
engine::Vec2 RGameScene::getButtonPositon(int index) const
{
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    const auto column = static_cast<float>(index / ROWS_PER_COLUMN);
    const auto row = static_cast<float>(index % ROWS_PER_COLUMN);
    return engine::Vec2(visible.width / 4 + visible.width / 2 * column,
                        getContentSize().height - visible.height / 20 - visible.height / 10 * row);
}

void RGameScene::onButton(engine::Ref* sender, engine::Widget::TouchEventType type)
{
    // Touches report several phases; acting on ENDED alone runs a test once per tap, and not when
    // the touch is cancelled.
    if (type != engine::Widget::TouchEventType::ENDED)
        return;
    auto* button = dynamic_cast<engine::Button*>(sender);
    if (!button)
        return;
    const std::string name = button->getName();
    // The search does not stop at a match, so two entries with the same label would both run.
    for (const auto& [label, test] : tests()) {
        if (label == name)
            test(this);
    }
}

void RGameScene::writeJson()
{
    Json::Value items(Json::arrayValue);
    // The two-digit format pads with a zero: 0 gives "test_00" and 9 gives "test_09".
    for (int i = 0; i < JSON_ITEMS; ++i)
        items.append(formatString("test_%02d", i));
    EncryptUtil::writeJsonToFile(items, JSON_FILE, true);
}

void RGameScene::showPlainCsv()
{
    const Csv table = EncryptUtil::loadCsv(PLAIN_TABLE, true, false);
    // Removal with cleanup also stops the old layer's pending timer. Otherwise that timer would
    // fire during the new display and clear the members that now point to the new layer.
    if (m_blackLayer)
        m_blackLayer->removeFromParentAndCleanup(true);
    engine::LayerColor* black = engine::LayerColor::create(engine::Color4B::BLACK);
    m_blackLayer = black;
    addChild(black, TEXT_Z);
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    // A size of zero sets no fixed box, so the label is as large as its text. It hangs under the
    // black layer and goes away with it.
    m_textLabel = engine::Label::createWithSystemFont(table.getText(), FONT_ARIAL, TEXT_SIZE, engine::Size::ZERO,
                                                      engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    m_textLabel->setPosition(visible.width / 2, visible.height / 2);
    black->addChild(m_textLabel);
    black->runAction(
        engine::Sequence::create(engine::DelayTime::create(TEXT_SECONDS), engine::CallFunc::create([this, black] {
                                     // The layer owns the label on screen, so both members are
                                     // cleared together and the getters return null between
                                     // displays.
                                     black->removeFromParentAndCleanup(true);
                                     m_blackLayer = nullptr;
                                     m_textLabel = nullptr;
                                 })));
}
