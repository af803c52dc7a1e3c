/*
 * Checks the UIHelper functions that load layouts, find nodes in them, set fonts, texts and touch
 * handlers, and play their timelines. The fixture writes small JSON layouts first, and the tests
 * then load them by file name and step the clock through the harness. Timeline events travel as
 * posts: a helper-made timeline posts the event's name, and a PostRecorder created beforehand
 * collects it. Times are checked one tick before and one tick after the moment something must
 * happen.
 */
#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameConstants.h"
#include "game/ui/BaseLayer.h"
#include "game/ui/ChildIndex.h"
#include "game/ui/UIHelper.h"
#include "tests/game/ui/UiFixture.h"

namespace {

using uitest::PostRecorder;

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float GIFT_UI_SECONDS = 1.75f;

// A screen: a panel holding an inner panel with a "BackBT" (tag 1) and a text, a second
// "BackBT" (tag 2) after the panel, a text placed at half the root's width; its timeline has
// "In" (frames 0-20, an event at 10), "Out" (30-40, an event at 35) and an event at 25 that
// only a whole play passes.
const char* const SCREEN = R"({
  "node": {"name": "Root", "size": [100, 100], "children": [
    {"kind": "Panel", "name": "Panel", "size": [300, 300], "children": [
      {"kind": "Panel", "name": "Inner", "size": [100, 100], "children": [
        {"kind": "Button", "name": "BackBT", "tag": 1, "title": "Back", "font": "x.ttf"},
        {"kind": "Text", "name": "InnerText", "text": "Hi", "font": "x.ttf"}
      ]}
    ]},
    {"kind": "Button", "name": "BackBT", "tag": 2, "title": "Back"},
    {"kind": "Text", "name": "Title", "text": "Title", "position": ["50%", "25%"]}
  ]},
  "timeline": {"duration": 40, "startFrame": 0,
    "animations": [{"name": "In", "start": 0, "end": 20}, {"name": "Out", "start": 30, "end": 40}],
    "events": [{"frame": 10, "name": "InSound"}, {"frame": 25, "name": "Between"}, {"frame": 35, "name": "OutSound"}]}
})";

// Writes the layouts in its constructor, so they exist before a test body loads the first one.
class LayoutHelpersTest : public uitest::UiFixture {
protected:
    LayoutHelpersTest()
    {
        // Written under \"layout/\" but loaded as plain \"screen.csb\", so the loader has to look
        // in that folder itself.
        m_resources.write("layout/screen.csb", SCREEN);
        // The layout for the addNoGiftUI tests; they look up the message in its GiftText node.
        m_resources.write("layout/no_gift_ui.csb",
                          R"({"node": {"children": [{"kind": "Text", "name": "GiftText", "text": ""}]}})");
    }

    // Keeps order and duplicates, so comparing the result checks the order of the walk as well as
    // what it found.
    static std::vector<std::string> names(const std::vector<engine::Node*>& nodes)
    {
        std::vector<std::string> out;
        for (engine::Node* node : nodes)
            out.push_back(node->getName());
        return out;
    }
};

TEST_F(LayoutHelpersTest, FindsDescendantsInPreOrder)
{
    engine::Node* root = engine::LayoutLoader::createNode("screen.csb");
    ASSERT_NE(root, nullptr);
    std::vector<engine::Node*> all;
    // Fills the list with descendants and leaves out the node it starts from, which is why
    // \"Root\" is absent from the expected names.
    UIHelper::getChildren(root, all);
    // A button's own title label counts as a descendant too, so only named nodes are compared.
    std::vector<std::string> named = names(all);
    std::erase(named, "");
    // The first \"BackBT\" stands inside Inner and so comes before the outer one, although the
    // outer one is nearer to the root.
    EXPECT_EQ(named, (std::vector<std::string>{"Panel", "Inner", "BackBT", "InnerText", "BackBT", "Title"}));

    ASSERT_NE(UIHelper::getChild(root, "BackBT"), nullptr);
    EXPECT_EQ(UIHelper::getChild(root, "BackBT")->getTag(), 1) << "a child's subtree comes before its later siblings";
    EXPECT_EQ(UIHelper::getChild(UIHelper::getChild(root, "Inner"), "InnerText")->getName(), "InnerText");
    EXPECT_EQ(UIHelper::getChild(root, "Root"), nullptr) << "the node itself is not a candidate";
    EXPECT_EQ(UIHelper::getChild(root, "backbt"), nullptr);
    EXPECT_EQ(UIHelper::getChild(root, "Missing"), nullptr);
    // A null start node is allowed and finds nothing, so lookups can be nested without a check in
    // between.
    EXPECT_EQ(UIHelper::getChild(nullptr, "Panel"), nullptr);
}

// ChildIndex replaces repeated walks, so it must agree with getChild on names that occur twice, on
// the root's own name and on names not present.
TEST_F(LayoutHelpersTest, AChildIndexAnswersAsTheWalkDoes)
{
    engine::Node* root = engine::LayoutLoader::createNode("screen.csb");
    ASSERT_NE(root, nullptr);
    const ChildIndex index(root);
    for (const char* name : {"Panel", "Inner", "BackBT", "InnerText", "Title", "Root", "Missing", ""})
        EXPECT_EQ(index.find(name), UIHelper::getChild(root, name)) << name;
    // Of the two nodes named \"BackBT\" the index must keep the first in walk order, tag 1;
    // letting a later node overwrite it would return tag 2.
    EXPECT_EQ(index.find("BackBT")->getTag(), 1);

    // Unnamed nodes added after the index was made: only the walk for the empty name sees them.
    engine::Node* inner = UIHelper::getChild(root, "Inner");
    engine::Node* unnamed = engine::Node::create();
    inner->addChild(unnamed);
    EXPECT_EQ(index.find(""), UIHelper::getChild(root, ""));
    EXPECT_EQ(index.find("InnerText"), UIHelper::getChild(root, "InnerText"));
    // An index made from a null root is valid and finds nothing.
    EXPECT_EQ(ChildIndex(nullptr).find("Panel"), nullptr);
}

// The order in which children were added decides, not their z-order: the second child has -3 and
// would be drawn first, yet it gets 20 while the first gets 10.
TEST_F(LayoutHelpersTest, ReorderGivesTensInTheCurrentOrder)
{
    engine::Node* parent = engine::Node::create();
    std::vector<engine::Node*> children;
    for (int z : {5, -3, 5}) {
        children.push_back(engine::Node::create());
        parent->addChild(children.back(), z);
    }
    UIHelper::reorder(parent);
    EXPECT_EQ(children[0]->getLocalZOrder(), 10);
    EXPECT_EQ(children[1]->getLocalZOrder(), 20);
    EXPECT_EQ(children[2]->getLocalZOrder(), 30);
    // With distinct rising values, the sorted order is now the same as the order of adding, and
    // ties such as the two 5s are gone.
    EXPECT_EQ(parent->getSortedChildren(), children);
}

// The font files by the names the content pack ships them under.
TEST_F(LayoutHelpersTest, TextsAndButtonTitlesTakeTheLanguagesFont)
{
    // Korean and Japanese have a font of their own; the other languages tested share one.
    const struct {
        engine::LanguageType language;
        const char* font;
    } cases[] = {{engine::LanguageType::Korean, "Korean.ttf"},
                 {engine::LanguageType::Japanese, "Japanese.ttf"},
                 {engine::LanguageType::Chinese, "vnkd.ttf"},
                 {engine::LanguageType::English, "vnkd.ttf"},
                 {engine::LanguageType::Other, "vnkd.ttf"}};
    for (const auto& c : cases) {
        // Set before the screen is created, because the font is applied while the layout is being
        // built; hence a new screen for each language.
        m_harness.setLanguage(c.language);
        EXPECT_EQ(UIHelper::getTextFont(), c.font);
        engine::Node* screen = UIHelper::createCsbNode("screen.csb", "", false);
        ASSERT_NE(screen, nullptr);
        std::vector<engine::Node*> all;
        UIHelper::getChildren(screen, all);
        int texts = 0, buttons = 0;
        for (engine::Node* node : all) {
            if (auto* button = dynamic_cast<engine::Button*>(node)) {
                EXPECT_EQ(button->getTitleFontName(), c.font) << node->getName();
                ++buttons;
            } else if (auto* text = dynamic_cast<engine::Text*>(node)) {
                EXPECT_EQ(text->getFontName(), c.font) << node->getName();
                ++texts;
            }
        }
        // InnerText and Title are the two texts, the two \"BackBT\" nodes the buttons. The counts
        // make sure that the loop above compared something, and that a button's inner title label
        // is not taken for a text.
        EXPECT_EQ(texts, 2);
        EXPECT_EQ(buttons, 2);
    }
}

TEST_F(LayoutHelpersTest, LayoutNodeFillsTheScreenAndLaysOutAgainstIt)
{
    engine::Node* screen = UIHelper::createCsbNode("screen.csb", "", false);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getContentSize(), engine::Director::getInstance().getVisibleSize());
    // The node comes back unattached; placing it in a scene is up to the caller.
    EXPECT_EQ(screen->getParent(), nullptr);
    // 50% and 25% are taken of the visible size, 640 x 1136, giving 320 and 284. Against the 100 x
    // 100 written in the file they would give 50 and 25, so the node has to be resized before its
    // children are laid out.
    EXPECT_EQ(UIHelper::getChild(screen, "Title")->getPosition(), engine::Vec2(320, 284));
    EXPECT_EQ(UIHelper::createCsbNode("missing.csb", "", false), nullptr);
}

// A way of playing the timeline for a time, and the event names that must be posted, in order.
struct EventCase {
    const char* label;
    const char* animation;
    bool loop;
    double seconds;
    std::vector<std::string> posts;
};

TEST_F(LayoutHelpersTest, TimelineEventsArePostedByName)
{
    // At 60 frames a second one pass of \"In\" is 21 frames, 0 to 20, or 0.35 seconds. Three
    // passes take 1.05 seconds; the extra 0.05 is 3 frames into the fourth, before its event at
    // frame 10, so exactly three posts are expected. \"Between\" at frame 25 lies outside both
    // named ranges and appears only in the whole play. An unknown animation plays nothing.
    const EventCase cases[] = {
        {"In once", "In", false, 1.5, {"InSound"}},
        {"Out once", "Out", false, 1.5, {"OutSound"}},
        {"In looped, three passes", "In", true, 3 * 21 / 60.0 + 0.05, {"InSound", "InSound", "InSound"}},
        {"whole timeline", "", false, 1.5, {"InSound", "Between", "OutSound"}},
        {"unknown animation", "Missing", false, 1.5, {}},
    };
    for (const EventCase& c : cases) {
        // A fresh scene for each case also ends the looped timeline the case before left running,
        // whose posts would otherwise be counted here.
        engine::Scene* scene = runNewScene();
        PostRecorder posts(NOTIFACATION_TIMELINE_ACTION);
        engine::Node* screen = UIHelper::createCsbNode("screen.csb", c.animation, c.loop);
        ASSERT_NE(screen, nullptr);
        scene->addChild(screen);
        m_harness.advance(c.seconds);
        EXPECT_EQ(posts.texts, c.posts) << c.label;
        // Ends the first timeline, which may be looping, before the second recorder starts to
        // listen.
        screen->removeFromParent();

        // The same through a timeline the screen runs itself on a node of the file.
        PostRecorder own(NOTIFACATION_TIMELINE_ACTION);
        engine::Node* node = engine::LayoutLoader::createNode("screen.csb");
        scene->addChild(node);
        // createActionTimeline only prepares the timeline; it moves once it is run on a node
        // loaded from the same file.
        node->runAction(UIHelper::createActionTimeline("screen.csb", c.animation, c.loop));
        m_harness.advance(c.seconds);
        EXPECT_EQ(own.texts, c.posts) << c.label << " (own node)";
    }
}

TEST_F(LayoutHelpersTest, ExitPlaysTheNamedAnimationOnce)
{
    engine::Scene* scene = runNewScene();
    engine::Node* screen = engine::LayoutLoader::createNode("screen.csb");
    // The smallest layer that can be given to doUIExit; it follows the usual create pattern of
    // new, init and autorelease.
    struct Screen : BaseLayer {
        static Screen* create()
        {
            auto* layer = new Screen();
            layer->init();
            layer->autorelease();
            return layer;
        }
    };
    Screen* layer = Screen::create();
    engine::RefGuard<Screen> keep(layer); // looked at after it removes itself
    layer->addChild(screen);
    scene->addChild(layer);
    // \"In\" takes 0.35 seconds, so it has finished and posted its event within the 0.5 seconds
    // below, before the recorder is made.
    engine::ActionTimeline* timeline = UIHelper::createActionTimeline("screen.csb", "In", false);
    screen->runAction(timeline);
    m_harness.advance(0.5);

    PostRecorder posts(NOTIFACATION_TIMELINE_ACTION);
    // \"Out\" spans frames 30 to 40, about 0.18 seconds, with its event at 35. It ends well within
    // the 0.4 seconds after which the layer removes itself, so one \"OutSound\" is expected and a
    // second would mean that it looped.
    layer->doUIExit(timeline, engine::RemoveSelf::create(), "Out", 0.4f);
    m_harness.advance(0.4 - TICK_SECONDS);
    EXPECT_EQ(layer->getParent(), scene);
    EXPECT_EQ(posts.texts, std::vector<std::string>{"OutSound"});
    m_harness.advance(2 * TICK_SECONDS);
    EXPECT_EQ(layer->getParent(), nullptr);
}

TEST_F(LayoutHelpersTest, NoGiftToastRunsItsActionThenGoes)
{
    engine::Scene* scene = runNewScene();
    engine::Node* parent = engine::Node::create();
    scene->addChild(parent);
    bool opened = false;
    // The action is handed over now but must wait until the toast's time is up; it sets a local by
    // reference, so the clock has to be advanced inside this test.
    UIHelper::addNoGiftUI(parent, "No hearts left", engine::CallFunc::create([&] { opened = true; }));
    ASSERT_EQ(parent->getChildrenCount(), 1u);
    engine::Node* toast = parent->getChildren()[0];
    EXPECT_EQ(toast->getLocalZOrder(), UIHelper::POPUP_Z);
    EXPECT_EQ(static_cast<engine::Text*>(UIHelper::getChild(toast, "GiftText"))->getString(), "No hearts left");

    // One tick before 1.75 seconds the toast is still there and its action has not run; one tick
    // after, both have changed.
    m_harness.advance(GIFT_UI_SECONDS - TICK_SECONDS);
    EXPECT_FALSE(opened);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    m_harness.advance(2 * TICK_SECONDS);
    EXPECT_TRUE(opened);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(LayoutHelpersTest, NoGiftToastsActionDoesNotRunWhenItsParentGoesFirst)
{
    engine::Scene* scene = runNewScene();
    engine::Node* parent = engine::Node::create();
    scene->addChild(parent);
    bool opened = false;
    UIHelper::addNoGiftUI(parent, "No hearts left", engine::CallFunc::create([&] { opened = true; }));
    // The parent leaves at 1 second, before the toast's 1.75. The 2 seconds that follow go well
    // past that time, so an action kept on a timer apart from the parent would show up here.
    m_harness.advance(1);
    parent->removeFromParent();
    m_harness.advance(2);
    EXPECT_FALSE(opened);
}

TEST_F(LayoutHelpersTest, AddedLayoutsBareTimelineWaitsAtItsStartAndPostsNothing)
{
    engine::Scene* scene = runNewScene();
    // A layout that cannot be loaded gives null and leaves the parent without a new child.
    EXPECT_EQ(UIHelper::addLayoutNode(scene, "missing.csb", 7), nullptr);
    EXPECT_TRUE(scene->getChildren().empty());
    engine::Node* screen = UIHelper::addLayoutNode(scene, "screen.csb", 7);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getParent(), scene);
    EXPECT_EQ(screen->getLocalZOrder(), 7);
    EXPECT_EQ(screen->getContentSize(), engine::Director::getInstance().getVisibleSize());
    // Both timeline helpers accept a null node, so the result of a failed addLayoutNode can be
    // passed straight on.
    EXPECT_EQ(UIHelper::runPausedTimeline(nullptr, "screen.csb"), nullptr);
    EXPECT_EQ(UIHelper::runActionTimeline(nullptr, "screen.csb", "In", false), nullptr);

    PostRecorder posts(NOTIFACATION_TIMELINE_ACTION);
    // The timeline is attached to the screen but stands at frame 0 until play is called.
    engine::ActionTimeline* timeline = UIHelper::runPausedTimeline(screen, "screen.csb");
    ASSERT_NE(timeline, nullptr);
    m_harness.advance(1.0);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 0);
    // Its event frames are left to the screen: playing through them posts nothing.
    timeline->play("In", false);
    // Longer than the 0.35 seconds of \"In\", so the event at frame 10 has been passed by the time
    // the posts are checked.
    m_harness.advance(1.0);
    EXPECT_TRUE(posts.texts.empty());
}

TEST_F(LayoutHelpersTest, NamedButtonsTakeTheHandlerAndTextsTheirIds)
{
    // The text ids must be in the table before the helpers below look them up.
    writeTexts({{"OK_ID", "Okay"}, {"TITLE_ID", "Hello"}});
    // The buttons are 100 wide and 200 apart, so they do not overlap and a tap on one cannot reach
    // another.
    m_resources.write("layout/buttons.csb", R"({"node": {"name": "Root", "children": [
      {"kind": "Button", "name": "OkBT", "title": "Ok", "size": [100, 50], "position": [100, 100]},
      {"kind": "Button", "name": "BackBT", "title": "Back", "size": [100, 50], "position": [300, 100]},
      {"kind": "Button", "name": "IdleBT", "title": "Idle", "size": [100, 50], "position": [500, 100]},
      {"kind": "Text", "name": "Title", "text": "Title"}
    ]}})");
    engine::Scene* scene = runNewScene();
    engine::Node* root = UIHelper::addLayoutNode(scene, "buttons.csb");
    ASSERT_NE(root, nullptr);
    std::vector<std::string> ended;
    // The handler is told of the other phases of a touch as well; keeping just ENDED makes one tap
    // one entry.
    auto handler = [&ended](engine::Ref* sender, engine::Widget::TouchEventType type) {
        if (type == engine::Widget::TouchEventType::ENDED)
            ended.push_back(static_cast<engine::Node*>(sender)->getName());
    };
    // Holds one real button, one node that is not a button and one name that does not exist; the
    // last two must be skipped without stopping the rest.
    const UIHelper::NamedText titled[] = {{"OkBT", "OK_ID"}, {"Title", "OK_ID"}, {"Missing", "OK_ID"}};
    UIHelper::addTitledButtons(root, titled, handler);
    const char* const plain[] = {"BackBT", "Missing"};
    UIHelper::addTouchListeners(root, plain, handler);
    UIHelper::setText(root, "Title", "TITLE_ID");
    // Comes after setText on purpose: \"Hello\" in the check below shows that this call changed
    // nothing, whereas the reverse order would cover up a change.
    UIHelper::setTitle(root, "Title", "OK_ID"); // not a button: left alone
    UIHelper::setText(root, "Missing", "TITLE_ID");

    auto* ok = dynamic_cast<engine::Button*>(UIHelper::getChild(root, "OkBT"));
    auto* back = dynamic_cast<engine::Button*>(UIHelper::getChild(root, "BackBT"));
    auto* idle = dynamic_cast<engine::Button*>(UIHelper::getChild(root, "IdleBT"));
    ASSERT_TRUE(ok && back && idle);
    EXPECT_EQ(ok->getTitleText(), "Okay");
    // Adding a listener alone leaves the title from the layout in place.
    EXPECT_EQ(back->getTitleText(), "Back");
    EXPECT_EQ(dynamic_cast<engine::Text*>(UIHelper::getChild(root, "Title"))->getString(), "Hello");
    for (engine::Button* button : {ok, back, idle})
        test::TouchDriver::tapNode(button);
    // IdleBT was tapped too but was in neither list, so it must not appear; the other two appear
    // once each, in the order tapped.
    EXPECT_EQ(ended, (std::vector<std::string>{"OkBT", "BackBT"}));
}

} // namespace
