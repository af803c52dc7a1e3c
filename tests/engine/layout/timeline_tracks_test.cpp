/*
 * Loads one JSON layout with nine animation tracks and compares the nodes' state with
 * hand-computed poses. The fixture builds the layout, runs the timeline on its root and looks up
 * the animated nodes; the tests then jump to a frame or play a range. A jump or a play changes no
 * node by itself: the pose is written on the next tick, so a tick comes between choosing a frame
 * and reading a posed value.
 */
#include "tests/engine/layout/layout_fixture.h"

#include "engine/render/Sprite.h"
#include "engine/ui/ImageView.h"

using engine::ActionTimeline;
using engine::Color3B;
using engine::Node;

namespace {

// Box is built at (7, 7), a point its position track never passes through, so a test can tell an
// untouched node from a posed one. The track with an empty node name drives the root itself.
const char* const kTracks = R"({
  "node": {"name": "Root", "children": [
    {"name": "Panel", "children": [{"name": "Box", "position": [7, 7]}]},
    {"kind": "Sprite", "name": "Pic", "picture": "a.png"},
    {"kind": "ImageView", "name": "Img", "picture": "a.png"}
  ]},
  "timeline": {
    "tracks": [
      {"node": "Box", "property": "position", "keys": [{"frame": 10, "value": [100, 0]}, {"frame": 30, "value": [300, 60]}]},
      {"node": "Box", "property": "scale", "keys": [{"frame": 0, "value": 1}, {"frame": 20, "value": [2, 3]}]},
      {"node": "Box", "property": "rotation", "keys": [{"frame": 0, "value": 0}, {"frame": 40, "value": -90}]},
      {"node": "Box", "property": "opacity", "keys": [{"frame": 0, "value": 0}, {"frame": 30, "value": 255}]},
      {"node": "Box", "property": "color", "keys": [{"frame": 0, "value": [0, 0, 0]}, {"frame": 10, "value": [255, 100, 10]}]},
      {"node": "Box", "property": "visible", "keys": [{"frame": 0, "value": false}, {"frame": 15, "value": true}]},
      {"node": "", "property": "position", "keys": [{"frame": 0, "value": [0, 0]}, {"frame": 40, "value": [40, -40]}]},
      {"node": "Pic", "property": "frame", "keys": [{"frame": 0, "value": "a.png"}, {"frame": 20, "value": "b.png"}]},
      {"node": "Img", "property": "frame", "keys": [{"frame": 0, "value": "a.png"}, {"frame": 20, "value": "b.png"}]}
    ]
  }
})";

// The pose expected once the timeline is paused at frame. One picture name serves both Pic and
// Img, because their tracks have the same keys.
struct PoseCase {
    int frame;
    engine::Vec2 position;
    float scaleX, scaleY, rotation;
    uint8_t opacity;
    Color3B color;
    bool visible;
    const char* picture;
    engine::Vec2 rootPosition;
};

class TimelineTracksTest : public LayoutTest, public ::testing::WithParamInterface<PoseCase> {
protected:
    TimelineTracksTest()
    {
        loadSheet();
        // The layout has to be on disk before the next two calls, which load the nodes and the
        // timeline from it separately.
        write("layouts/tracks.csb", kTracks);
        m_root = show("tracks.csb");
        m_timeline = engine::LayoutLoader::createTimeline("tracks.csb");
        m_root->runAction(m_timeline);
        m_box = findNode(m_root, "Box");
        // The casts give null when the node is missing or of another type, which is why
        // PoseAtFrame asserts the pointers before it uses them.
        m_pic = dynamic_cast<engine::Sprite*>(findNode(m_root, "Pic"));
        m_img = dynamic_cast<engine::ImageView*>(findNode(m_root, "Img"));
    }

    Node* m_root = nullptr;
    Node* m_box = nullptr;
    engine::Sprite* m_pic = nullptr;
    engine::ImageView* m_img = nullptr;
    ActionTimeline* m_timeline = nullptr;
};

// Numbers are linear between keys and held outside them; visible and frame step.
TEST_P(TimelineTracksTest, PoseAtFrame)
{
    const PoseCase c = GetParam();
    ASSERT_NE(m_box, nullptr);
    ASSERT_NE(m_pic, nullptr);
    ASSERT_NE(m_img, nullptr);
    EXPECT_EQ(m_timeline->getDuration(), 40); // the last frame a key uses
    m_timeline->gotoFrameAndPause(c.frame);
    ticks(1);
    EXPECT_NEAR(m_box->getPositionX(), c.position.x, 1e-3);
    EXPECT_NEAR(m_box->getPositionY(), c.position.y, 1e-3);
    EXPECT_NEAR(m_box->getScaleX(), c.scaleX, 1e-4);
    EXPECT_NEAR(m_box->getScaleY(), c.scaleY, 1e-4);
    EXPECT_NEAR(m_box->getRotation(), c.rotation, 1e-3);
    EXPECT_EQ(m_box->getOpacity(), c.opacity);
    EXPECT_EQ(m_box->getColor(), c.color);
    EXPECT_EQ(m_box->isVisible(), c.visible);
    EXPECT_EQ(m_pic->getSpriteFrame(), frame(c.picture));
    EXPECT_EQ(m_img->getPictureFrame(), frame(c.picture));
    EXPECT_NEAR(m_root->getPositionX(), c.rootPosition.x, 1e-3);
    EXPECT_NEAR(m_root->getPositionY(), c.rootPosition.y, 1e-3);
}

// At frame 5 the x scale is 1 + 1 * 5/20 = 1.25 and the rotation is -90 * 5/40 = -11.25. Opacity
// is 255 * 5/30 = 42.5 and red is 127.5; the expected 43 and 128 show rounding to the nearest
// whole number, halves upwards. Frame 15 lies a quarter of the way between the position keys,
// hence (150, 15), and frames 15 and 20 show that a stepped value changes on its key's own frame.
INSTANTIATE_TEST_SUITE_P(
    Frames, TimelineTracksTest,
    ::testing::Values(PoseCase{0, {100, 0}, 1, 1, 0, 0, {0, 0, 0}, false, "a.png", {0, 0}},
                      PoseCase{5, {100, 0}, 1.25f, 1.5f, -11.25f, 43, {128, 50, 5}, false, "a.png", {5, -5}},
                      PoseCase{15, {150, 15}, 1.75f, 2.5f, -33.75f, 128, {255, 100, 10}, true, "a.png", {15, -15}},
                      PoseCase{20, {200, 30}, 2, 3, -45, 170, {255, 100, 10}, true, "b.png", {20, -20}},
                      PoseCase{40, {300, 60}, 2, 3, -90, 255, {255, 100, 10}, true, "b.png", {40, -40}}),
    [](const ::testing::TestParamInfo<PoseCase>& info) { return "Frame" + std::to_string(info.param.frame); });

TEST_F(TimelineTracksTest, PlayingMovesThePoseFrameByFrame)
{
    m_timeline->gotoFrameAndPlay(10, 30, false);
    // One tick advances one frame: frame 11 gives 100 + 200 * 1/20 = 110, and nine more ticks
    // reach frame 20.
    ticks(1);
    EXPECT_NEAR(m_box->getPositionX(), 110, 1e-3);
    ticks(9);
    EXPECT_NEAR(m_box->getPositionX(), 200, 1e-3);
    EXPECT_EQ(m_pic->getSpriteFrame(), frame("b.png"));
    // These ticks run well past frame 30, so the pose must stay at the end of the range.
    ticks(30);
    EXPECT_NEAR(m_box->getPositionX(), 300, 1e-3);
}

TEST_F(TimelineTracksTest, APoseIsNotForcedUntilAsked)
{
    // A fresh timeline leaves the layout as built; a frame key applies when its key changes,
    // so a frame the code sets in between stays.
    ticks(3);
    EXPECT_EQ(m_box->getPosition(), engine::Vec2(7, 7));
    m_timeline->gotoFrameAndPlay(0, 10, false);
    // This tick applies the a.png key of frame 0. It has to come before the manual change, or that
    // key would overwrite b.png. The next key is at frame 20, outside the played range.
    ticks(1);
    m_pic->setSpriteFrame("b.png");
    ticks(5);
    EXPECT_EQ(m_pic->getSpriteFrame(), frame("b.png"));
}

TEST_F(TimelineTracksTest, APoseChosenBeforeTheTimelineRunsShowsOnItsFirstTick)
{
    Node* other = engine::LayoutLoader::createNode("tracks.csb");
    ActionTimeline* timeline = engine::LayoutLoader::createTimeline("tracks.csb");
    other->runAction(timeline);
    // The node is not in the scene yet, so the jump is only remembered and Box keeps its built
    // position until the first tick.
    timeline->gotoFrameAndPause(30);
    m_scene->addChild(other);
    Node* box = findNode(other, "Box");
    EXPECT_EQ(box->getPosition(), engine::Vec2(7, 7));
    ticks(1);
    EXPECT_EQ(box->getPosition(), engine::Vec2(300, 60));
}

} // namespace
