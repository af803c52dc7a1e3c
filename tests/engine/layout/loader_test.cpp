/*
 * Checks that LayoutLoader turns JSON layout files into node trees and timelines. A test writes
 * its files to a temporary resource root, builds a tree with createNode or show, and compares the
 * nodes with the settings in the text. Relative positions and sizes are worked out against the
 * parent, and again when doLayout is called after a size change. Parsed files stay in a cache
 * shared by createNode and createTimeline until purgeCache, so a file rewritten within a test
 * needs a purge to be seen. Faulty input is covered too: one bad part is dropped or ignored, and a
 * file without a usable node gives null.
 */
#include "tests/engine/layout/layout_fixture.h"

#include "engine/platform/Language.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

using engine::Color3B;
using engine::LayoutLoader;
using engine::Node;
using engine::Size;
using engine::Vec2;

namespace {

// One screen that holds the node kinds under test together with deliberate mistakes: a missing
// picture, a missing particle file, a page that is no Layout, an unknown kind, a percent above 100
// and settings of the wrong type. The mistakes sit among good nodes to show that their siblings
// are still built.
const char* const kScreen = R"({
  "node": {"name": "Root", "size": [640, 1136], "children": [
    {"name": "Plain", "tag": 7, "position": [10, 20], "anchor": [0.5, 1], "size": [30, 40],
     "scale": [2, 3], "rotation": 45, "skew": [5, 6], "z": 3, "visible": false, "opacity": 128,
     "color": [10, 20, 30]},
    {"kind": "Sprite", "name": "Pic", "picture": "b.png", "flipX": true},
    {"kind": "Sprite", "name": "Lost", "picture": "missing.png"},
    {"kind": "Text", "name": "Title", "text": "Hello", "fontSize": 24, "textColor": [255, 0, 0],
     "hAlign": "center", "size": [200, 50]},
    {"kind": "Button", "name": "BackBT", "normal": "a.png", "pressed": "b.png", "title": "Back",
     "fontSize": 18, "titleColor": [1, 2, 3], "pressedAction": true, "enabled": false},
    {"kind": "ImageView", "name": "Img", "picture": "a.png", "scale9": true, "capInsets": [0, 0, 1, 1],
     "size": [50, 60], "touchEnabled": true},
    {"kind": "Panel", "name": "Box", "size": [100, 100], "backgroundColor": [9, 8, 7],
     "backgroundOpacity": 100, "clipping": true, "children": [{"name": "Inside"}]},
    {"kind": "ScrollView", "name": "Scroll", "size": [100, 200], "innerSize": [100, 800],
     "direction": "vertical", "bounce": true, "scrollBar": false, "children": [{"name": "Far", "position": [0, 700]}]},
    {"kind": "PageView", "name": "Pages", "size": [300, 200], "children": [
      {"kind": "Layout", "name": "Page0"}, {"kind": "Layout", "name": "Page1"}, {"name": "NotAPage"}]},
    {"kind": "ListView", "name": "List", "size": [100, 300], "itemsMargin": 10, "children": [
      {"kind": "ImageView", "name": "Item0", "size": [100, 40]}, {"kind": "ImageView", "name": "Item1", "size": [100, 40]}]},
    {"kind": "LoadingBar", "name": "HPBar", "picture": "a.png", "percent": 150, "direction": "right"},
    {"kind": "Particle", "name": "Spark", "file": "spark.plist", "positionType": "grouped"},
    {"kind": "Particle", "name": "NoSpark", "file": "nothing.plist"},
    {"kind": "Spaceship", "name": "Unknown", "children": [{"name": "LostChild"}]},
    {"name": "Typos", "position": "here", "opacity": 300, "scale": 2}
  ]}
})";

// Adds the files that kScreen refers to, so a test can load screen.csb at once. The base
// constructor has already set the resource root and search paths when this one runs.
class LoaderTest : public LayoutTest {
protected:
    LoaderTest()
    {
        // kScreen lists no sheets of its own, so the frames a.png and b.png must be in the cache
        // before the layout is built.
        loadSheet();
        write("spark.plist", R"({"maxParticles": 5})");
        // Stored under layouts/ but loaded as plain screen.csb, so loading it also relies on the
        // search path.
        write("layouts/screen.csb", kScreen);
    }
};

TEST_F(LoaderTest, BuildsTheTreeWithItsKindsAndSettings)
{
    Node* root = show("screen.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "Root");
    EXPECT_EQ(root->getContentSize(), Size(640, 1136));

    Node* plain = root->getChildByName("Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getTag(), 7);
    EXPECT_EQ(plain->getPosition(), Vec2(10, 20));
    EXPECT_EQ(plain->getAnchorPoint(), Vec2(0.5f, 1));
    EXPECT_EQ(plain->getContentSize(), Size(30, 40));
    EXPECT_EQ(plain->getScaleX(), 2);
    EXPECT_EQ(plain->getScaleY(), 3);
    EXPECT_EQ(plain->getRotation(), 45);
    EXPECT_EQ(plain->getSkewX(), 5);
    EXPECT_EQ(plain->getSkewY(), 6);
    EXPECT_EQ(plain->getLocalZOrder(), 3);
    EXPECT_FALSE(plain->isVisible());
    EXPECT_EQ(plain->getOpacity(), 128);
    EXPECT_EQ(plain->getColor(), Color3B(10, 20, 30));

    // The cast gives null both for a missing child and for a node of the wrong kind, so one check
    // covers the two.
    auto* pic = dynamic_cast<engine::Sprite*>(root->getChildByName("Pic"));
    ASSERT_NE(pic, nullptr);
    // Compares pointers: the sprite must hold the very frame that the cache hands out under this
    // name.
    EXPECT_EQ(pic->getSpriteFrame(), frame("b.png"));
    EXPECT_TRUE(pic->isFlippedX());
    // A missing picture leaves an empty sprite under its name.
    auto* lost = dynamic_cast<engine::Sprite*>(root->getChildByName("Lost"));
    ASSERT_NE(lost, nullptr);

    auto* title = dynamic_cast<engine::Text*>(root->getChildByName("Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Hello");
    EXPECT_EQ(title->getFontSize(), 24);
    // The file gives three components; the alpha left out becomes 255.
    EXPECT_EQ(title->getTextColor(), engine::Color4B(255, 0, 0, 255));
    EXPECT_EQ(title->getTextHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(title->getTextAreaSize(), Size(200, 50));

    auto* back = dynamic_cast<engine::Button*>(root->getChildByName("BackBT"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getNormalFrame(), frame("a.png"));
    EXPECT_EQ(back->getPressedFrame(), frame("b.png"));
    EXPECT_EQ(back->getTitleText(), "Back");
    EXPECT_EQ(back->getTitleFontSize(), 18);
    EXPECT_EQ(back->getTitleColor(), Color3B(1, 2, 3));
    EXPECT_TRUE(back->isPressedActionEnabled());
    EXPECT_FALSE(back->isEnabled());

    auto* img = dynamic_cast<engine::ImageView*>(root->getChildByName("Img"));
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->getPictureFrame(), frame("a.png"));
    EXPECT_TRUE(img->isScale9Enabled());
    EXPECT_EQ(img->getContentSize(), Size(50, 60));
    EXPECT_TRUE(img->isTouchEnabled());

    auto* box = dynamic_cast<engine::Layout*>(root->getChildByName("Box"));
    ASSERT_NE(box, nullptr);
    // Giving a background colour is enough to make the fill solid; the file names no fill type.
    EXPECT_EQ(box->getBackGroundColorType(), engine::Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(box->getBackGroundColor(), Color3B(9, 8, 7));
    EXPECT_EQ(box->getBackGroundColorOpacity(), 100);
    EXPECT_TRUE(box->isClippingEnabled());
    EXPECT_NE(box->getChildByName("Inside"), nullptr);

    auto* scroll = dynamic_cast<engine::ScrollView*>(root->getChildByName("Scroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getContentSize(), Size(100, 200));
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(100, 800));
    EXPECT_TRUE(scroll->isBounceEnabled());
    EXPECT_FALSE(scroll->isScrollBarEnabled());
    // Children of a scroll view belong to its inner container, not to the view itself. At height
    // 700 this one lies beyond the 200 high view but within the 800 high inner area.
    EXPECT_NE(scroll->getInnerContainer()->getChildByName("Far"), nullptr);

    auto* pages = dynamic_cast<engine::PageView*>(root->getChildByName("Pages"));
    ASSERT_NE(pages, nullptr);
    // Three children are listed, but only the two Layout ones become pages. The search for
    // NotAPage goes through the whole subtree, so it would also find the node if it were kept
    // somewhere else below the page view.
    ASSERT_EQ(pages->getPageCount(), 2u);
    EXPECT_EQ(pages->getPage(1)->getName(), "Page1");
    EXPECT_EQ(findNode(pages, "NotAPage"), nullptr);

    auto* list = dynamic_cast<engine::ListView*>(root->getChildByName("List"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItemsMargin(), 10);
    // Lined up from the top with their sizes from the layout: 40 high, 10 apart.
    const Node* item0 = list->getItem(0);
    const Node* item1 = list->getItem(1);
    // Y grows upwards, so the gap is the lower edge of the upper item minus the upper edge of the
    // lower one.
    EXPECT_NEAR(item0->getBoundingBox().getMinY() - item1->getBoundingBox().getMaxY(), 10, 1e-3);

    auto* bar = dynamic_cast<engine::LoadingBar*>(root->getChildByName("HPBar"));
    ASSERT_NE(bar, nullptr);
    // The file asks for 150, which is limited to 100.
    EXPECT_EQ(bar->getPercent(), 100);
    EXPECT_EQ(bar->getDirection(), engine::LoadingBar::Direction::RIGHT);

    auto* spark = dynamic_cast<engine::ParticleSystem*>(root->getChildByName("Spark"));
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->getPositionType(), engine::ParticleSystem::PositionType::GROUPED);
    // A particle file that is missing leaves a plain node of that name.
    Node* noSpark = root->getChildByName("NoSpark");
    ASSERT_NE(noSpark, nullptr);
    EXPECT_EQ(dynamic_cast<engine::ParticleSystem*>(noSpark), nullptr);

    // An unknown kind is left out with its subtree; a wrongly typed setting is ignored and
    // the rest of the node is still built.
    EXPECT_EQ(findNode(root, "Unknown"), nullptr);
    EXPECT_EQ(findNode(root, "LostChild"), nullptr);
    Node* typos = root->getChildByName("Typos");
    ASSERT_NE(typos, nullptr);
    // The position is a string instead of a pair, so the node stays at the origin.
    EXPECT_EQ(typos->getPosition(), Vec2::ZERO);
    // 300 is above the largest opacity and the node ends up at 255.
    EXPECT_EQ(typos->getOpacity(), 255);
    // A single number for scale applies to both axes.
    EXPECT_EQ(typos->getScaleX(), 2);
    EXPECT_EQ(typos->getScaleY(), 2);
}

// The parsed file is cached, but nodes must not be: a shared node would carry one caller's changes
// into another caller's tree and could not have two parents.
TEST_F(LoaderTest, EachCallBuildsAFreshTree)
{
    Node* first = LayoutLoader::createNode("screen.csb");
    Node* second = LayoutLoader::createNode("screen.csb");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first->getChildByName("Plain"), second->getChildByName("Plain"));
    EXPECT_EQ(first->getChildrenCount(), second->getChildrenCount());
}

TEST_F(LoaderTest, PercentPositionsAndSizesFollowTheParent)
{
    // Percent strings and plain numbers may be mixed within one pair, each axis being handled by
    // itself: Bar has a relative width with a fixed height, and Half a fixed x with a relative y.
    write("percent.csb", R"({"node": {"name": "Root", "size": [640, 1136], "children": [
        {"name": "Bar", "position": ["50%", "25%"], "size": ["100%", 100], "anchor": [0.5, 0.5], "children": [
            {"name": "Dot", "position": ["10%", "50%"]},
            {"name": "Fixed", "position": [5, 6], "size": [7, 8]}]},
        {"name": "Half", "position": [12, "50%"]}]}})");
    Node* root = show("percent.csb");
    ASSERT_NE(root, nullptr);
    Node* bar = root->getChildByName("Bar");
    Node* dot = bar->getChildByName("Dot");
    Node* fixed = bar->getChildByName("Fixed");
    Node* half = root->getChildByName("Half");
    // 50% of 640 is 320 and 25% of 1136 is 284.
    EXPECT_EQ(bar->getPosition(), Vec2(320, 284));
    EXPECT_EQ(bar->getContentSize(), Size(640, 100));
    // Dot is measured against Bar, not Root: 10% of 640 is 64 and 50% of 100 is 50. Bar therefore
    // needs its final size before its children are placed.
    EXPECT_EQ(dot->getPosition(), Vec2(64, 50));
    EXPECT_EQ(half->getPosition(), Vec2(12, 568));

    // A new size laid out again: the relative parts follow, what is in points stays as the
    // code left it.
    fixed->setPosition(1, 1);
    // Only the x of Half is in points, so this change must survive the new layout while its y is
    // worked out again.
    half->setPositionX(99);
    root->setContentSize(Size(320, 400));
    LayoutLoader::doLayout(root);
    EXPECT_EQ(root->getPosition(), Vec2::ZERO);
    // With the root now 320 by 400, 50% and 25% give 160 and 100. Bar becomes 320 wide, which in
    // turn puts Dot at 32.
    EXPECT_EQ(bar->getPosition(), Vec2(160, 100));
    EXPECT_EQ(bar->getContentSize(), Size(320, 100));
    EXPECT_EQ(dot->getPosition(), Vec2(32, 50));
    EXPECT_EQ(fixed->getPosition(), Vec2(1, 1));
    EXPECT_EQ(fixed->getContentSize(), Size(7, 8));
    // The x set by code stays at 99, while y becomes 50% of 400.
    EXPECT_EQ(half->getPosition(), Vec2(99, 200));

    // A node moved elsewhere follows its new parent.
    dot->retain();
    // The extra reference keeps the node alive between the two parents; it is given back once the
    // new parent holds its own.
    dot->removeFromParent();
    root->addChild(dot);
    dot->release();
    LayoutLoader::doLayout(root);
    // The percentages stay with the node and now refer to the root: 10% of 320 is 32, and 50% of
    // 400 is 200 instead of the 50 it had under Bar.
    EXPECT_EQ(dot->getPosition(), Vec2(32, 200));
}

TEST_F(LoaderTest, NestedLayoutFiles)
{
    // The track with an empty node name addresses the root of this layout. Its opacity falls from
    // 255 to 0 over ten frames, which the end of the test relies on.
    write("layouts/hp.csb", R"({
      "node": {"name": "HpRoot", "size": [100, 40], "position": [1, 2], "children": [
        {"kind": "LoadingBar", "name": "HPBar", "position": ["50%", "50%"]}]},
      "timeline": {"animations": [{"name": "HpDown", "start": 0, "end": 10}],
                   "tracks": [{"node": "", "property": "opacity", "keys": [{"frame": 0, "value": 255}, {"frame": 10, "value": 0}]}]}
    })");
    // Three ways to nest: with settings of its own, with none, and with a file that does not
    // exist.
    write("game.csb", R"({"node": {"name": "Root", "size": [640, 1136], "children": [
        {"kind": "File", "file": "hp.csb", "name": "HpLostNode", "position": ["50%", 100], "size": [200, 40]},
        {"kind": "Panel", "name": "Holder", "children": [{"kind": "File", "file": "hp.csb"}]},
        {"kind": "File", "file": "nowhere.csb", "name": "Ghost"}]}})");
    Node* root = show("game.csb");
    ASSERT_NE(root, nullptr);

    // The nesting node's settings override the inner root's; the inner layout is laid out
    // for the size it gets.
    Node* hp = root->getChildByName("HpLostNode");
    ASSERT_NE(hp, nullptr);
    // The outer file's name, position and size win over HpRoot, [1, 2] and [100, 40]; 50% of 640
    // is 320.
    EXPECT_EQ(hp->getPosition(), Vec2(320, 100));
    EXPECT_EQ(hp->getContentSize(), Size(200, 40));
    Node* bar = hp->getChildByName("HPBar");
    ASSERT_NE(dynamic_cast<engine::LoadingBar*>(bar), nullptr);
    // Half of the overriding size 200 by 40. Placing the bar by the inner file's own width of 100
    // would give 50 instead.
    EXPECT_EQ(bar->getPosition(), Vec2(100, 20));
    // Without overrides the inner root keeps its own.
    Node* inner = root->getChildByName("Holder")->getChildByName("HpRoot");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getPosition(), Vec2(1, 2));
    // Here the inner size of 100 by 40 stands, so the same bar lands at 50, 20.
    EXPECT_EQ(inner->getChildByName("HPBar")->getPosition(), Vec2(50, 20));
    // A missing nested file leaves no node at all, not even an empty one of that name, unlike a
    // missing particle file.
    EXPECT_EQ(root->getChildByName("Ghost"), nullptr);

    // Relative placements of the outer and inner files are laid out again together.
    root->setContentSize(Size(320, 568));
    LayoutLoader::doLayout(root);
    // 50% of the new width 320 is 160; the y given in points does not change.
    EXPECT_EQ(hp->getPosition(), Vec2(160, 100));

    // The inner file's timeline runs on the nesting node: its root track moves that node.
    engine::ActionTimeline* timeline = LayoutLoader::createTimeline("hp.csb");
    hp->runAction(timeline);
    timeline->play("HpDown", false);
    ticks(5);
    // Five of the ten frames have passed, so opacity is halfway from 255 to 0: 127.5, rounded to
    // 128.
    EXPECT_EQ(hp->getOpacity(), 128);
}

// A file names the frame lists its pictures come from; they are in the cache before the
// pictures are set, for a nested file too, and a list that is missing leaves the rest built.
TEST_F(LayoutTest, ALayoutBringsTheSheetsItsPicturesUse)
{
    // This puts sheet.png on disk for the lists below. Its frames are then removed from the cache,
    // so a picture can only come from the sheets that the layouts name.
    loadSheet();
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    write("own.plist", R"({"texture": "sheet.png", "frames": {"own.png": {"x": 0, "y": 0, "w": 2, "h": 2}}})");
    write("inner.plist", R"({"texture": "sheet.png", "frames": {"inner.png": {"x": 2, "y": 0, "w": 2, "h": 2}}})");
    write("layouts/inner.csb", R"({"sheets": ["inner.plist"],
        "node": {"children": [{"kind": "Sprite", "name": "InnerPic", "picture": "inner.png"}]}})");
    // The list holds one good entry, one missing file and one number; the last two must not stop
    // the first from loading or the tree from being built.
    write("layouts/outer.csb", R"({"sheets": ["own.plist", "missing.plist", 7],
        "node": {"children": [{"kind": "Sprite", "name": "Pic", "picture": "own.png"},
                              {"kind": "File", "file": "inner.csb", "name": "Inner"}]}})");
    Node* root = show("outer.csb");
    ASSERT_NE(root, nullptr);
    auto* pic = dynamic_cast<engine::Sprite*>(findNode(root, "Pic"));
    auto* inner = dynamic_cast<engine::Sprite*>(findNode(root, "InnerPic"));
    ASSERT_TRUE(pic && inner);
    EXPECT_EQ(pic->getSpriteFrame(), frame("own.png"));
    // The outer file does not name inner.plist, so this frame comes from the nested file's own
    // list.
    EXPECT_EQ(inner->getSpriteFrame(), frame("inner.png"));
    // The comparison above would also hold if both sides were null; this rules that out.
    EXPECT_NE(frame("inner.png"), nullptr);
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded("own.plist"));
}

// Without the cut, building either file would recurse without end.
TEST_F(LoaderTest, AFileThatNestsItselfIsCut)
{
    // While a.csb is being built it nests b.csb, which asks for a.csb again. That inner request is
    // dropped, and its sibling Leaf is still built.
    write("a.csb", R"({"node": {"name": "A", "children": [{"kind": "File", "file": "b.csb", "name": "B"}]}})");
    write("b.csb", R"({"node": {"name": "InnerB", "children": [{"kind": "File", "file": "a.csb", "name": "AgainA"},
        {"name": "Leaf"}]}})");
    Node* a = LayoutLoader::createNode("a.csb");
    ASSERT_NE(a, nullptr);
    // The node is found as B, the name given by the nesting entry, not as InnerB.
    Node* b = a->getChildByName("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getChildByName("AgainA"), nullptr);
    EXPECT_NE(b->getChildByName("Leaf"), nullptr);
}

// One unusable layout file and what the loader still makes of it. No case gives a tree, but a file
// whose top level is a JSON object still gives a timeline.
struct BadFile {
    const char* name;
    const char* text; // null: the file is not written
    bool timeline;    // createTimeline still gives one
};

class BadFileTest : public LayoutTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, GivesNull)
{
    const BadFile c = GetParam();
    if (c.text) {
        write(c.name, c.text);
    }
    EXPECT_EQ(LayoutLoader::createNode(c.name), nullptr);
    engine::ActionTimeline* timeline = LayoutLoader::createTimeline(c.name);
    // True only for nonode and badnode. The array is valid JSON as well, but not an object, so it
    // gives neither tree nor timeline.
    EXPECT_EQ(timeline != nullptr, c.timeline);
    if (timeline) {
        // Neither of these files describes any frames, so the timeline they give has no length.
        EXPECT_EQ(timeline->getDuration(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BadFileTest,
                         ::testing::Values(BadFile{"missing.csb", nullptr, false}, BadFile{"empty.csb", "", false},
                                           BadFile{"garbage.csb", "\x89PNG not json {", false},
                                           BadFile{"array.csb", "[1, 2]", false},
                                           BadFile{"nonode.csb", R"({"timeline": {}})", true},
                                           BadFile{"badnode.csb", R"({"node": 5})", true}),
                         [](const ::testing::TestParamInfo<BadFile>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the part from the dot on is cut off: missing.csb becomes
                             // missing.
                             const std::string name = info.param.name;
                             return name.substr(0, name.find('.'));
                         });

TEST_F(LayoutTest, ALayoutWithoutTimelineGivesAnEmptyOne)
{
    // The tracks are a string instead of a list, and the animation has neither start nor end. Both
    // are passed over, and a timeline is still returned.
    write("still.csb", R"({"node": {"name": "Root"}, "timeline": {"tracks": "oops", "animations": [{"name": "X"}]}})");
    Node* root = show("still.csb");
    engine::ActionTimeline* timeline = LayoutLoader::createTimeline("still.csb");
    ASSERT_NE(timeline, nullptr);
    root->runAction(timeline);
    timeline->gotoFrameAndPause(0);
    // Looping over a length of zero is the awkward case: the ticks below must finish although
    // there is no frame to advance to.
    timeline->gotoFrameAndPlay(0, true);
    ticks(10);
    EXPECT_EQ(timeline->getDuration(), 0);
    // An animation without its frame range is not registered under its name.
    EXPECT_FALSE(timeline->isAnimationInfoExists("X"));
}

TEST_F(LayoutTest, FilesAreReadOnceUntilTheCacheIsPurged)
{
    write("cached.csb", R"({"node": {"name": "Old"}, "timeline": {"duration": 10}})");
    EXPECT_EQ(LayoutLoader::createNode("cached.csb")->getName(), "Old");
    write("cached.csb", R"({"node": {"name": "New"}, "timeline": {"duration": 20}})");
    // The file on disk has changed by now, yet the parsed copy is used.
    EXPECT_EQ(LayoutLoader::createNode("cached.csb")->getName(), "Old");
    // This is the first timeline asked of this file, and it still has the old length, so nodes and
    // timelines come from the same cached copy.
    EXPECT_EQ(LayoutLoader::createTimeline("cached.csb")->getDuration(), 10);
    LayoutLoader::purgeCache();
    EXPECT_EQ(LayoutLoader::createNode("cached.csb")->getName(), "New");
    EXPECT_EQ(LayoutLoader::createTimeline("cached.csb")->getDuration(), 20);

    // A file that was missing is found once it is there.
    EXPECT_EQ(LayoutLoader::createNode("later.csb"), nullptr);
    // No purge comes between the failed load and the next one, so a failure must not be
    // remembered.
    write("later.csb", R"({"node": {"name": "Later"}})");
    ASSERT_NE(LayoutLoader::createNode("later.csb"), nullptr);
}

TEST_F(LayoutTest, TheFormatExampleLoads)
{
    // The example of FORMAT.md, so the document stays true.
    const std::string doc =
        engine::FileSystem::getInstance().getStringFromFile(std::string(SOURCE_ROOT) + "/engine/layout/FORMAT.md");
    // The opening fence with its line break is 8 characters long, so start + 8 is where the JSON
    // begins. The search for the closing fence starts there too, or it would find the opening one
    // again.
    const std::size_t start = doc.find("```json\n");
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = doc.find("```", start + 8);
    write("gift_ui.csb", doc.substr(start + 8, end - start - 8));
    loadSheet();

    Node* root = show("gift_ui.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(dynamic_cast<engine::Text*>(findNode(root, "GiftText")), nullptr);
    Node* gift = findNode(root, "GiftSprite");
    ASSERT_NE(gift, nullptr);
    EXPECT_NEAR(gift->getPositionX(), 320, 1e-3);
    EXPECT_NEAR(gift->getPositionY(), 624.8, 1e-3);
    engine::ActionTimeline* timeline = LayoutLoader::createTimeline("gift_ui.csb");
    std::vector<std::string> events;
    // The callback stores into a local list by reference, so that list has to exist for as long as
    // the timeline is ticked here.
    timeline->setFrameEventCallFunc([&](const std::string& name, Node*) { events.push_back(name); });
    root->runAction(timeline);
    timeline->play("In", false);
    ticks(20);
    // Comparing the whole list also shows that the event fired once and that no other came with
    // it.
    EXPECT_EQ(events, std::vector<std::string>({"GiftInOverCallBack"}));
    EXPECT_NEAR(gift->getScaleX(), 1, 1e-5);
}

} // namespace

// A text or title given by language takes the device language's, and the English one for a
// language it lacks or a language without a column; a plain string is the same in every one.
TEST_F(LayoutTest, TextsByLanguageTakeTheDevicesLanguage)
{
    // Each text lacks some languages on purpose: Caption has no Korean and Go has neither Chinese
    // nor Japanese, so the fallback to English is met in both.
    write("layouts/words.csb", R"({"node": {"children": [
        {"kind": "Text", "name": "Caption", "text": {"EN": "Shop", "CN": "商店", "JP": "ショップ"}},
        {"kind": "Button", "name": "Go", "title": {"EN": "Play", "KO": "시작"}},
        {"kind": "Text", "name": "Plain", "text": "x3"}]}})");
    struct Case {
        engine::LanguageType language;
        const char* caption;
        const char* title;
    };
    // With Korean, for example, the caption falls back to Shop while the title is Korean: the
    // choice is made for each text, not for the whole file.
    const Case cases[] = {
        {engine::LanguageType::English, "Shop", "Play"}, {engine::LanguageType::Chinese, "商店", "Play"},
        {engine::LanguageType::Korean, "Shop", "시작"},  {engine::LanguageType::Japanese, "ショップ", "Play"},
        {engine::LanguageType::Other, "Shop", "Play"},
    };
    for (const Case& c : cases) {
        engine::Language::getInstance().set(c.language);
        // The language has to be set before the tree is built. The cache is not purged between
        // cases, so the language must be chosen when nodes are made and not stored with the parsed
        // file.
        Node* root = LayoutLoader::createNode("words.csb");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(static_cast<engine::Text*>(root->getChildByName("Caption"))->getString(), c.caption);
        EXPECT_EQ(static_cast<engine::Button*>(root->getChildByName("Go"))->getTitleText(), c.title);
        EXPECT_EQ(static_cast<engine::Text*>(root->getChildByName("Plain"))->getString(), "x3");
    }
}
