#include "engine/java/JavaBridge.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/InputQueue.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "game/data/EncryptUtil.h"
#include "game/screens/RateUI.h"
#include "game/services/JavaCall.h"
#include "game/tools/RGameScene.h"
#include "game/ui/UIHelper.h"
#include "tests/support/PackTest.h"
#include "tests/support/TouchDriver.h"

#include <fstream>
#include <sstream>

namespace {

using test::TouchDriver;

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float RGAME_TEXT_SECONDS = 2.0f;

const std::vector<std::string> LABELS = {
    "显示KT收件箱",       "上传分数到KT",       "显示评价页面",     "显示排行榜",       "截屏测试",
    "分享到微信测试",     "系统分享测试",       "写json",           "读json",           "读加密CSV",
    "读未加密CSV",        "显示谷歌全屏广告",   "显示谷歌条幅广告", "隐藏谷歌条幅广告", "显示广点通全屏广告",
    "显示广点通横幅广告", "隐藏广点通横幅广告", "显示百度全屏广告", "显示百度横幅广告", "隐藏百度横幅广告",
    "显示360全屏广告",    "显示360横幅广告",    "隐藏360横幅广告",  "显示配置全屏广告", "显示配置横幅广告",
    "隐藏配置横幅广告"};

class RGameSceneTest : public test::PackTest {
protected:
    void SetUp() override
    {
        PackTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be asked for here before the scene is built.
        if (HasFatalFailure())
            return;
        runScene(RGameScene::createScene());
        // The layer is looked up by type among the scene's direct children, since createScene()
        // hands back the scene that holds it. If no child matches, the pointer stays null and the
        // assertion below ends the set-up.
        for (engine::Node* child : engine::Director::getInstance().getRunningScene()->getChildren())
            if (auto* layer = dynamic_cast<RGameScene*>(child))
                m_layer = layer;
        ASSERT_NE(m_layer, nullptr);
        for (engine::Node* child : m_layer->getChildren())
            if (auto* list = dynamic_cast<engine::ListView*>(child))
                m_list = list;
        ASSERT_NE(m_list, nullptr);
        // Calls made while the scene was being built are dropped, so that the first javaCalls() of
        // a test starts from an empty record.
        engine::JavaBridge::getInstance().clearCalls();
    }
    // Handlers live in the bridge singleton, not in the fixture, so the versionName handler of the
    // rating test would otherwise outlast it.
    void TearDown() override { engine::JavaBridge::getInstance().uninstallAll(); }

    // The item, scrolled into the list's window.
    engine::Widget* item(const std::string& label)
    {
        const int index = m_list->getIndex(dynamic_cast<engine::Widget*>(UIHelper::getChild(m_list, label)));
        EXPECT_GE(index, 0) << label;
        // Spreads the indices evenly over the scroll range. With 26 labels, index 0 gives 0 %,
        // index 11 gives 100 * 11 / 25 = 44 %, and the last, index 25, gives 100 %.
        m_list->jumpToPercentVertical(100.0f * static_cast<float>(index) / static_cast<float>(LABELS.size() - 1));
        return m_list->getItem(index);
    }
    void press(const std::string& label) { TouchDriver::tapNode(item(label)); }
    // Turns each recorded call into one line, the method name followed by its arguments, and then
    // clears the record. A call to showBanner with false and "gad" becomes "showBanner false gad".
    static std::vector<std::string> javaCalls()
    {
        std::vector<std::string> out;
        for (const engine::JavaBridge::Call& call : engine::JavaBridge::getInstance().calls()) {
            std::string text = call.method;
            for (const engine::JavaValue& arg : call.args) {
                // Only string and bool arguments are written out; an argument of another type
                // leaves no trace in the text, so a test cannot notice it.
                if (const auto* s = std::get_if<std::string>(&arg))
                    text += " " + *s;
                else if (const auto* b = std::get_if<bool>(&arg))
                    text += *b ? " true" : " false";
            }
            out.push_back(text);
        }
        engine::JavaBridge::getInstance().clearCalls();
        return out;
    }
    // Looks at direct children of the layer only, and returns borrowed pointers that hold no
    // reference. They must not be used after the layer they point to has been replaced or timed
    // out.
    std::vector<engine::LayerColor*> blackLayers() const
    {
        std::vector<engine::LayerColor*> out;
        for (engine::Node* child : m_layer->getChildren())
            if (auto* black = dynamic_cast<engine::LayerColor*>(child))
                out.push_back(black);
        return out;
    }

    // Both pointers are borrowed from the running scene, which owns the nodes.
    RGameScene* m_layer = nullptr;
    engine::ListView* m_list = nullptr;
};

// Every test has its button, in order, named by its label.
TEST_F(RGameSceneTest, ButtonsAreTheLabelsInOrder)
{
    std::vector<std::string> names;
    for (engine::Widget* button : m_list->getItems()) {
        names.push_back(button->getName());
        EXPECT_EQ(static_cast<engine::Button*>(button)->getTitleText(), button->getName());
    }
    // Comparing whole vectors catches a missing, extra or misplaced button in one check.
    EXPECT_EQ(names, LABELS);
    EXPECT_EQ(m_list->getContentSize(), engine::Size(640, 0.8f * 1136));
}

// Only a release on the button runs its test: a press alone or a press released elsewhere
// runs none.
TEST_F(RGameSceneTest, OnlyAReleaseRunsATest)
{
    // The position is taken after item() has scrolled, because scrolling moves the button in world
    // space.
    const engine::Vec2 on = TouchDriver::worldCentre(item("显示谷歌全屏广告"));
    engine::InputQueue::getInstance().touchBegan(0, on);
    TouchDriver::tick();
    EXPECT_TRUE(javaCalls().empty()) << "a press";
    // The same touch id ends 600 units away from where it began, which is off the button, so the
    // press must not count as a click.
    engine::InputQueue::getInstance().touchEnded(0, on + engine::Vec2(0, 600));
    TouchDriver::tick();
    EXPECT_TRUE(javaCalls().empty()) << "released elsewhere";
    press("显示谷歌全屏广告");
    EXPECT_EQ(javaCalls(), std::vector<std::string>{"showInterstitial gad"});
}

// The ad buttons call their network's operation on the Java side.
TEST_F(RGameSceneTest, AdButtonsCallTheirNetworks)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"显示谷歌条幅广告", "showBanner false gad"},   {"隐藏谷歌条幅广告", "hideBanner gad"},
        {"显示广点通全屏广告", "showInterstitial gdt"}, {"显示广点通横幅广告", "showBanner false gdt"},
        {"隐藏广点通横幅广告", "hideBanner gdt"},       {"显示百度全屏广告", "showInterstitial baidu"},
        {"显示百度横幅广告", "showBanner false baidu"}, {"隐藏百度横幅广告", "hideBanner baidu"},
        {"显示360全屏广告", "showInterstitial 360"},    {"显示360横幅广告", "showBanner false 360"},
        {"隐藏360横幅广告", "hideBanner 360"},
    };
    for (const auto& [label, call] : cases) {
        press(label);
        EXPECT_EQ(javaCalls(), std::vector<std::string>{call}) << label;
    }
}

// "写json" writes test_00 to test_09 encrypted into the writable path; "读json" reads it.
TEST_F(RGameSceneTest, JsonIsWrittenEncryptedAndReadBack)
{
    press("写json");
    const std::string path = writablePath() + RGameScene::JSON_FILE;
    // Read in binary mode, so that the encrypted bytes arrive without newline translation.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    ASSERT_FALSE(bytes.str().empty());
    EXPECT_EQ(bytes.str().find("test_00"), std::string::npos) << "not in the clear";
    // Reads the file through EncryptUtil instead of through the button, since the content can then
    // be checked entry by entry. Only the first and last entries are compared, next to the size.
    const Json::Value read = EncryptUtil::loadJson(RGameScene::JSON_FILE, false, true);
    ASSERT_TRUE(read.isArray());
    ASSERT_EQ(read.size(), 10u);
    EXPECT_EQ(read[0].asString(), "test_00");
    EXPECT_EQ(read[9].asString(), "test_09");
    press("读json");
    // Neither of these two buttons may show a layer; the text display belongs to the plain table
    // alone.
    press("读加密CSV");
    EXPECT_TRUE(blackLayers().empty());
}

// "读未加密CSV" shows the plain table's text on a black layer for 2 s; a second press replaces
// the layer at once, and the new one leaves 2 s after it.
TEST_F(RGameSceneTest, PlainTableShowsForTwoSeconds)
{
    press("读未加密CSV");
    ASSERT_EQ(blackLayers().size(), 1u);
    engine::LayerColor* first = blackLayers().front();
    EXPECT_EQ(first, m_layer->getBlackLayer());
    EXPECT_EQ(first->getLocalZOrder(), 100);
    ASSERT_NE(m_layer->getTextLabel(), nullptr);
    EXPECT_EQ(m_layer->getTextLabel()->getString(), EncryptUtil::loadCsv("texts.csv", true, false).getText());
    EXPECT_FALSE(m_layer->getTextLabel()->getString().empty());

    advance(1);
    press("读未加密CSV");
    ASSERT_EQ(blackLayers().size(), 1u) << "replaced";
    advance(RGAME_TEXT_SECONDS - 2 * TICK);
    EXPECT_EQ(blackLayers().size(), 1u) << "the first layer's time did not take the second";
    advance(2 * TICK);
    EXPECT_TRUE(blackLayers().empty());
    EXPECT_EQ(m_layer->getBlackLayer(), nullptr);
}

// The rating button shows the rating prompt over the scene when it is due; the leaderboard
// button does nothing.
TEST_F(RGameSceneTest, RatingAndLeaderboardButtons)
{
    engine::JavaBridge::getInstance().install(
        JavaClass::PACKAGE_UTIL, "versionName", "()Ljava/lang/String;",
        [](const engine::JavaArgs&) { return engine::JavaValue{std::string("2.0")}; });
    engine::KeyValueStore& settings = engine::KeyValueStore::getInstance();
    settings.setString(RateUI::KEY_RATE_VERSION, "2.0");
    settings.setBool(RateUI::KEY_RATE_ENABLE, true);
    const std::size_t children = m_layer->getChildrenCount();
    press("显示排行榜");
    EXPECT_EQ(m_layer->getChildrenCount(), children);
    press("显示评价页面");
    engine::Node* prompt = UIHelper::getChild(m_layer, "RateUI");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getLocalZOrder(), 10);
}

} // namespace
