/*
 * Builds the map from a prepared save and checks how its buttons, paths, titles and current-stage
 * effect look before any reveal has played. A test first writes the save with helpers such as
 * playedUpTo, complete, unlock and firstWin, then calls openMap(), and reads the result through
 * map(), button() and effect(). The order matters, because the map takes its looks from the save
 * while it is built. MapLooksTest covers whole progress states by table; the MapBuildTest cases
 * cover single rules, often by changing the save and opening a second map.
 */
#include "engine/java/JavaBridge.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/platform/Language.h"
#include "engine/render/Sprite.h"
#include "game/services/JavaCall.h"
#include "tests/game/map/MapWorld.h"

#include <functional>
#include <ostream>

namespace {

using maptest::MapWorld;

// A stage button, or the fork button of a fork.
struct Node {
    int sid;
    bool fork = false;
};

// The lists are independent, and a stage that appears in none of them is not checked. One stage
// can be in several: in FirstWinOfThree stage 4 is hidden, wears the current picture and lies on
// the path.
struct LookCase {
    const char* name;
    // A function and not data, because the table is built when the tests are registered, before a
    // fixture has set up the save it writes to.
    std::function<void()> save;
    std::vector<Node> shown;
    std::vector<Node> hidden;
    // Where the current-stage effect stands (sid 0: there is none).
    Node effect;
    // Buttons that wear the current stage's picture.
    std::vector<Node> current;
    // Stages that must be in getHightStages() and whose stage buttons must have ON_PATH_OPACITY;
    // offPath below is the reverse, with OFF_PATH_OPACITY.
    std::vector<int> onPath;
    std::vector<int> offPath;
};

void PrintTo(const LookCase& c, std::ostream* out)
{
    *out << c.name;
}

class MapLooksTest : public MapWorld, public ::testing::WithParamInterface<LookCase> {};

TEST_P(MapLooksTest, EveryStageLooksAsTheSaveSays)
{
    const LookCase& c = GetParam();
    c.save();
    openMap();
    for (const Node& n : c.shown) {
        // ASSERT leaves the test on a missing button, so the next line never dereferences null.
        ASSERT_NE(button(n.sid, n.fork), nullptr) << n.sid;
        EXPECT_TRUE(button(n.sid, n.fork)->isVisible()) << n.sid << (n.fork ? " fork" : "");
    }
    for (const Node& n : c.hidden) {
        ASSERT_NE(button(n.sid, n.fork), nullptr) << n.sid;
        EXPECT_FALSE(button(n.sid, n.fork)->isVisible()) << n.sid << (n.fork ? " fork" : "");
    }
    if (c.effect.sid == 0) {
        EXPECT_EQ(effect(), nullptr);
    } else {
        engine::Button* holder = button(c.effect.sid, c.effect.fork);
        ASSERT_NE(effect(), nullptr);
        // The effect is a sibling of the button and not its child; the positions can be compared
        // only because both share a parent.
        EXPECT_EQ(effect()->getParent(), holder->getParent());
        EXPECT_EQ(effect()->getPosition(), holder->getPosition());
        EXPECT_EQ(holder->getLocalZOrder(), 1) << "the current button stands above its effect";
    }
    for (const Node& n : c.current)
        EXPECT_TRUE(shows(button(n.sid, n.fork), "stage_button_01.png")) << n.sid;
    const std::vector<int>& path = map()->getHightStages();
    for (int sid : c.onPath) {
        EXPECT_NE(std::find(path.begin(), path.end(), sid), path.end()) << sid;
        EXPECT_EQ(button(sid)->getOpacity(), SelectLayer::ON_PATH_OPACITY) << sid;
    }
    for (int sid : c.offPath) {
        EXPECT_EQ(std::find(path.begin(), path.end(), sid), path.end()) << sid;
        EXPECT_EQ(button(sid)->getOpacity(), SelectLayer::OFF_PATH_OPACITY) << sid;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ProgressStates, MapLooksTest,
    ::testing::Values(LookCase{"NewGame",
                               [] {},
                               {{1}},
                               {{2}, {14}, {15}, {15, true}, {16}, {20, true}, {23}, {26}, {26, true}, {30}, {51}},
                               {1},
                               {},
                               {1},
                               {}},
                      LookCase{"FirstWinOfThree",
                               [] {
                                   MapWorld::playedUpTo(3);
                                   // The win makes stage 4 current, so it already has the picture
                                   // and the path, but it stays hidden and no effect exists until
                                   // its reveal.
                                   MapWorld::firstWin(3);
                               },
                               {{1}, {2}, {3}},
                               {{4}, {5}},
                               {0},
                               {{4}},
                               {1, 2, 3, 4},
                               {}},
                      // The fork waits for its choice: the path ends at it even with a branch open.
                      LookCase{"LastStageZero",
                               [] {
                                   MapWorld::playedUpTo(15);
                                   MapWorld::complete({15});
                                   MapWorld::unlock({16});
                                   // Puts the player at the fork itself: the effect stands on the
                                   // fork button, and stage 16, though open, stays off the path.
                                   MapWorld::save()->setLastForksChoiceSid(15);
                               },
                               {{15}, {15, true}, {16}},
                               {{17}, {26}},
                               {15, true},
                               {},
                               {15, 14, 1},
                               {16}},
                      LookCase{"ForkJustCompleted",
                               [] {
                                   MapWorld::playedUpTo(15);
                                   // Neither branch is open yet, so the next place is the fork
                                   // button: it wears the current picture but stays hidden until
                                   // its reveal.
                                   MapWorld::firstWin(15);
                               },
                               {{15}},
                               {{15, true}, {16}, {26}},
                               {0},
                               {{15, true}},
                               {15, 1},
                               {}},
                      LookCase{"BranchChosen",
                               [] {
                                   MapWorld::playedUpTo(16);
                                   MapWorld::complete({15});
                                   // Both branches are open here, but the path follows the played
                                   // one: 16 is on it and 26 is dimmed.
                                   MapWorld::unlock({26});
                               },
                               {{15, true}, {16}, {26}},
                               {{17}, {27}},
                               {16},
                               {},
                               {16, 15, 1},
                               {26}},
                      LookCase{"EndingDone",
                               [] {
                                   MapWorld::playedUpTo(23);
                                   // Nothing follows an ending, so the effect stays on 23 instead
                                   // of moving on to a next stage.
                                   MapWorld::complete({23});
                               },
                               {{23}, {20, true}},
                               {{24}, {26}},
                               {23},
                               {},
                               {23, 21, 16, 1},
                               {}},
                      // A save from elsewhere names a stage the table lacks: the map is built from stage 1.
                      LookCase{"OutOfTableLastStage",
                               [] {
                                   MapWorld::complete({1});
                                   MapWorld::unlock({2});
                                   MapWorld::save()->setLastStageSid(99);
                               },
                               {{1}, {2}},
                               {{3}},
                               {0},
                               {},
                               {1, 2},
                               {}}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

class MapBuildTest : public MapWorld {};

TEST_F(MapBuildTest, BuildingAcknowledgesTheLastWinAndCountsTheEntry)
{
    playedUpTo(15);
    firstWin(15);
    // The counter is static and keeps its value between maps, so the test compares against this
    // starting value.
    const int entries = UIHelper::m_inSelectNums;
    SelectLayer* layer = openMap();
    // Building takes the win out of the save: there both numbers fall back to 1 and the fork flag
    // clears, while the layer keeps 15 and the flag for its own reveal. A map opened later finds
    // no new win waiting.
    EXPECT_EQ(save()->getNewComplete(), 1);
    EXPECT_EQ(save()->getLastCompleted(), 1);
    EXPECT_FALSE(save()->isNewCompleteForks());
    EXPECT_EQ(layer->getNewComplete(), 15);
    EXPECT_EQ(layer->getLastCompleted(), 15);
    EXPECT_TRUE(layer->isNewCompleteForks());
    EXPECT_EQ(UIHelper::m_inSelectNums, entries + 1);
    // The fork's animation waits for its reveal: its node runs nothing yet.
    EXPECT_EQ(UIHelper::getChild(layer->getSelectScroll(), "ForksNode_1_2_5")->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(layer->isCanTouch()) << "untouchable until the opening scroll is over";
    openMap();
    EXPECT_EQ(UIHelper::m_inSelectNums, entries + 2);
}

TEST_F(MapBuildTest, ACompletedForkAndEndingRunTheirAnimations)
{
    playedUpTo(23);
    complete({23});
    openMap();
    advance(0.5);
    EXPECT_TRUE(shows(button(15, true), "stage_button_04_01.png"));
    // The numbers in a node's name are collection, chapter and stage, not the sid: the fork of
    // stage 15 is ForksNode_1_2_5.
    for (const char* node : {"ForksNode_1_2_5", "ForksNode_1_2_10", "StageNode_1_3_3"})
        EXPECT_EQ(UIHelper::getChild(map()->getSelectScroll(), node)->getNumberOfRunningActions(), 1) << node;
    EXPECT_EQ(UIHelper::getChild(map()->getSelectScroll(), "ForksNode_1_3_6")->getNumberOfRunningActions(), 0)
        << "a fork not yet won";
    // The ending's glow turns with its looping "Run".
    engine::Node* glow = UIHelper::getChild(button(23), "EndGlow");
    const float before = glow->getRotation();
    advance(0.5);
    EXPECT_NE(glow->getRotation(), before);
}

// One effect at a time; where it was, the stage takes the look of a stage played before,
// unless it is an ending.
TEST_F(MapBuildTest, TheCurrentEffectMovesAndLeavesADoneStageBehind)
{
    playedUpTo(3);
    openMap();
    map()->addCurrentEffect(button(2));
    std::vector<engine::Node*> all;
    UIHelper::getChildren(map(), all);
    // Counts over the whole tree, since effect() alone would not show that a second effect had
    // been left behind.
    EXPECT_EQ(
        std::count_if(all.begin(), all.end(), [](engine::Node* n) { return n->getName() == "StageBTEeffectNode"; }), 1);
    EXPECT_EQ(effect()->getPosition(), button(2)->getPosition());
    EXPECT_TRUE(shows(button(3), "stage_button_03.png"));

    playedUpTo(23);
    complete({23});
    openMap();
    // Taken before the effect moves; the same frame pointer afterwards proves that the ending kept
    // its picture.
    engine::SpriteFrame* ending = button(23)->getNormalFrame();
    map()->addCurrentEffect(button(22));
    EXPECT_EQ(button(23)->getNormalFrame(), ending);
}

TEST_F(MapBuildTest, TitlesSitBesideTheirButtonsAndOnlyTheCurrentOneIsBright)
{
    playedUpTo(4);
    // Opens stage 5 with its reveal still pending, which is why its title is tested apart from
    // those of 1, 2 and 4.
    firstWin(4);
    openMap();
    for (int sid : {1, 2, 4}) {
        engine::Text* title = map()->getBTText(button(sid), sid);
        ASSERT_NE(title, nullptr);
        EXPECT_FLOAT_EQ(title->getPositionX(), SelectLayer::getBTTextOffsetX(title)) << sid;
        EXPECT_GT(title->getPositionX(), 0) << sid;
    }
    engine::Text* waiting = map()->getBTText(button(5), 5);
    EXPECT_FLOAT_EQ(waiting->getPositionX(), 0) << "it slides out in its reveal";
    EXPECT_EQ(waiting->getOpacity(), SelectLayer::ON_PATH_OPACITY) << "stage 5 is the current stage";
    EXPECT_EQ(map()->getBTText(button(2), 2)->getOpacity(), SelectLayer::OTHER_TITLE_OPACITY);
    EXPECT_EQ(map()->getBTText(button(2), 2)->getString(), "2. Balloon");

    // The reveal that would clear this flag never ran on the first map, so the flag from
    // firstWin(4) is dropped by hand before the next save state.
    save()->setNewUnlock(false);
    playedUpTo(23);
    complete({23});
    openMap();
    // An ending's title begins with "Ending:" where an ordinary stage's begins with its number, as
    // in "2. Balloon".
    EXPECT_EQ(map()->getBTText(button(23), 23)->getString(), "Ending: The Crowned Painter");
}

TEST_F(MapBuildTest, ATitlesPlaceCountsCharactersAndAnEmptyTitleStaysPut)
{
    const struct {
        const char* text;
        int characters;
    } cases[] = {{"", 0}, {"Owl", 3}, {"h\xc3\xa9llo", 5}, {"\xe6\x98\x9f\xe6\x98\x9f", 2}};
    for (const auto& c : cases) {
        engine::Text* text = engine::Text::create(c.text, "vnkd.ttf", 22);
        text->setTextAreaSize(engine::Size(170, 30));
        // "Owl" gives 4 × 170 / 3, about 226.7. The third text has 6 bytes but 5 characters, so 6
        // × 34 = 204; counting bytes would give about 198.3. Zero characters is a case of its own,
        // as the formula would divide by zero.
        const float expected = c.characters == 0 ? 0 : (c.characters + 1) * (170.0f / c.characters);
        EXPECT_FLOAT_EQ(SelectLayer::getBTTextOffsetX(text), expected) << c.text;
    }
    // A device language without texts: every title is empty and stays at 0.
    setLanguage(engine::LanguageType::Other);
    playedUpTo(3);
    openMap();
    for (int sid : {1, 2, 3})
        EXPECT_FLOAT_EQ(map()->getBTText(button(sid), sid)->getPositionX(), 0) << sid;
}

// The link to the previous game shows only once stage 2 is open, whatever the link says.
TEST_F(MapBuildTest, TheLinkButtonWaitsForStageTwo)
{
    // Stands in for the Java method, which takes a string and returns a boolean, and answers true
    // whatever the argument.
    engine::JavaBridge::getInstance().install(JavaClass::PACKAGE_UTIL, "installed", "(Ljava/lang/String;)Z",
                                              [](const engine::JavaArgs&) { return engine::JavaValue{true}; });
    // Makes sure the link itself is available, so that the hidden button below can only come from
    // stage 2 being locked.
    ASSERT_TRUE(UIHelper::isCanDownVornakel1());
    openMap();
    auto* link = UIHelper::getChild(map(), "StageBT_vnk1");
    ASSERT_NE(link, nullptr);
    EXPECT_FALSE(link->isVisible());
    unlock({2});
    openMap();
    // Looked up again, because link points into the map that was open before.
    EXPECT_TRUE(UIHelper::getChild(map(), "StageBT_vnk1")->isVisible());
    EXPECT_FALSE(dynamic_cast<engine::Text*>(UIHelper::getChild(map(), "StageText_vnk1"))->getString().empty());
}

} // namespace
