#include "engine/ui/Button.h"
#include "game/ui/UIHelper.h"
#include "tests/game/guide/guide_ui_fixture.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace guidetest;

// The fixture's guide layout, less one named node (and its children), or with the mask's picture
// named after a frame no sheet holds.
std::string layoutWithout(const std::string& missing, const std::string& maskPicture = "guide_mask.png")
{
    const std::vector<std::pair<std::string, std::string>> nodes = {
        {"LightNode", R"({"kind": "Node", "name": "LightNode", "position": [320, 800],
             "children": [{"kind": "Sprite", "name": "Glow", "picture": "guide_light.png"}]})"},
        {"Light", R"({"kind": "Sprite", "name": "Light", "picture": "guide_light.png", "position": [320, 800]})"},
        {"Mask", R"({"kind": "Sprite", "name": "Mask", "picture": ")" + maskPicture + R"(", "position": [320, 800]})"},
        {"TextAnimationNode",
         R"({"kind": "Node", "name": "TextAnimationNode", "position": [320, 250], "children": [)" +
             std::string(missing == "TextBgImage" ? "" : R"({"kind": "ImageView", "name": "TextBgImage",
                 "picture": "guide_bubble.png", "size": [560, 90]})") +
             "]}"},
        {"GuideText", R"({"kind": "Text", "name": "GuideText", "text": "x", "fontSize": 20, "size": [200, 40],
             "position": [320, 300]})"},
    };
    std::string children;
    for (const auto& [name, json] : nodes) {
        if (name == missing)
            continue;
        children += (children.empty() ? "" : ", ") + json;
    }
    return R"({"node": {"name": "GuideRoot", "size": [640, 1136], "children": [)" + children + "]}}";
}

// The lines of log that start with line.
int linesStartingWith(const std::string& log, const std::string& line)
{
    int found = 0;
    for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
        found += at == 0 || log[at - 1] == '\n';
    return found;
}

class GuideUIDamagedTest : public GuideUITest {
protected:
    GuidePosts m_posts;
};

// A layout without one of its pieces once ended the first tutorial with SIGSEGV. Each piece it
// lacks is now logged once, with the file, however often the overlay is built; the overlay uses
// every call a tutorial makes and still counts a tap (anywhere, once there is no mask to hold
// the hole's shape).
TEST_F(GuideUIDamagedTest, AMissingPieceIsLoggedOnceAndLeftAlone)
{
    struct Case {
        const char* missing;
        const char* maskPicture;
        const char* logged;
        bool hasHole;
    };
    const Case cases[] = {
        {"LightNode", "guide_mask.png", "no node \"LightNode\"", true},
        {"Light", "guide_mask.png", "no node \"Light\"", true},
        {"Mask", "guide_mask.png", "no node \"Mask\"", false},
        {"", "no_such_frame.png", "\"Mask\" has no picture", false},
        {"TextAnimationNode", "guide_mask.png", "no node \"TextAnimationNode\"", true},
        {"TextBgImage", "guide_mask.png", "no node \"TextBgImage\"", true},
        {"GuideText", "guide_mask.png", "no node \"GuideText\"", true},
    };
    engine::Button* target = engine::Button::create();
    target->setPosition(engine::Vec2(200, 300));
    m_scene->addChild(target);
    int layoutNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        const std::string file = "guide_damaged_" + std::to_string(++layoutNumber) + ".csb";
        m_res.write(file, layoutWithout(c.missing, c.maskPicture));
        ::testing::internal::CaptureStderr();
        for (int build = 0; build < 2; ++build) {
            const int postsBefore = m_posts.count;
            GuideUI* guide = show("Tap", true, true, file);
            ASSERT_NE(guide, nullptr);
            guide->setTextMaxWidth(400);
            guide->setMaskPost(target);
            guide->setTextAtLightDown();
            guide->setTextPostY(500);
            guide->refreshTextAnimationNode();
            guide->chgTextMgr("Tap again");
            m_app.advance(1.0);
            // Outside any hole first: it counts only when there is no hole.
            tap(engine::Vec2(600, 1100));
            if (c.hasHole) {
                EXPECT_EQ(m_posts.count, postsBefore);
                // The hole went onto the target, unless there was no light to place it by.
                tap(std::string(c.missing) == "Light" ? HOLE : engine::Vec2(200, 300));
            }
            EXPECT_EQ(m_posts.count, postsBefore + 1);
            // The counted tap closed it (and released it).
            for (engine::Node* child : m_scene->getChildren())
                EXPECT_EQ(dynamic_cast<GuideUI*>(child), nullptr);
            m_app.advance(0.1);
        }
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(linesStartingWith(log, "[layout] \"" + file + "\": " + c.logged), 1) << log;
    }
}

// Without its layout file the overlay has nothing to show: none is made, which the map and the
// tutorials take as no tutorial (logged once with the file).
TEST_F(GuideUIDamagedTest, AMissingOrDamagedLayoutGivesNoOverlay)
{
    m_res.write("guide_junk.csb", "{\"node\": [");
    for (const char* file : {"guide_absent.csb", "guide_junk.csb"}) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(GuideUI::create(file, "Tap", true, true), nullptr);
        EXPECT_EQ(GuideUI::create(file, "Tap", true, true), nullptr);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(linesStartingWith(log, "[layout] \"" + std::string(file) + "\": the file is missing or damaged"), 1)
            << log;
    }
}

} // namespace
