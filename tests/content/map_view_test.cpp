#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/data/StageMgr.h"
#include "game/map/SelectBTsUI.h"
#include "game/map/SelectLayer.h"
#include "game/ui/UIHelper.h"
#include "tests/content/Legibility.h"
#include "tests/content/TutorialWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using legibility::PixelBox;

// Room kept free between a node or title and the screen's sides, in design pixels.
constexpr int SIDE_MARGIN = 8;

PixelBox unite(const PixelBox& a, const PixelBox& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// A shown stage on the map: its button (a fork's fork button too) and its title, as drawn.
struct Shown {
    std::string what;
    PixelBox box;
};

// The map of the sample pack as a player scrolls and pinches it, in every language of the text
// table: where its nodes and titles fall on the screen, and how its stages look in each state.
class MapViewTest : public tutorials::TutorialWorld, public ::testing::WithParamInterface<tutorials::Language> {
protected:
    void SetUp() override
    {
        TutorialWorld::SetUp();
        useLanguage(GetParam());
    }

    // Every shown stage button, fork button and title of the map, where it is drawn now.
    static std::vector<Shown> shownNodes()
    {
        std::vector<Shown> shown;
        const int rows = static_cast<int>(StageMgr::getInstance()->getStages().size());
        for (int sid = 1; sid <= rows; ++sid)
            for (bool fork : {false, true}) {
                if (fork && !StageMgr::getInstance()->isForks(sid))
                    continue;
                engine::Button* bt = map()->getBT(sid, fork);
                if (!bt || !visibleUp(bt))
                    continue;
                shown.push_back(
                    {"stage " + std::to_string(sid) + (fork ? "'s fork button" : ""), legibility::boxOf(bt)});
                if (fork)
                    continue;
                engine::Text* title = map()->getBTText(bt, sid);
                if (title && visibleUp(title) && !title->getString().empty())
                    shown.push_back({"stage " + std::to_string(sid) + "'s title \"" + title->getString() + "\"",
                                     unite(legibility::boxOf(title), legibility::drawnBox(title))});
            }
        return shown;
    }
    static bool visibleUp(const engine::Node* node)
    {
        for (const engine::Node* at = node; at; at = at->getParent())
            if (!at->isVisible())
                return false;
        return true;
    }
    // The bar's plate on the screen, rows from the top.
    static PixelBox bar() { return legibility::boxOf(UIHelper::getChild(map()->m_selectBTsUI, "BarPlate")); }

    // Every shown node that is on the screen's height lies inside its width with the margin.
    static void expectInsideTheWidth(const std::string& where)
    {
        const int width = static_cast<int>(engine::Director::getInstance().getVisibleSize().width);
        const int height = static_cast<int>(engine::Director::getInstance().getVisibleSize().height);
        for (const Shown& node : shownNodes()) {
            if (node.box.bottom <= 0 || node.box.top >= height)
                continue;
            EXPECT_TRUE(node.box.left >= SIDE_MARGIN && node.box.right <= width - SIDE_MARGIN)
                << where << ": " << node.what << " at " << legibility::describe(node.box);
        }
    }
    static void expectClearOfTheBar(const std::string& where)
    {
        const PixelBox plate = bar();
        ASSERT_FALSE(plate.empty());
        for (const Shown& node : shownNodes())
            EXPECT_FALSE(node.box.overlaps(plate))
                << where << ": " << node.what << " at " << legibility::describe(node.box) << " under the bar at "
                << legibility::describe(plate);
    }
    static void shot(const std::string& name)
    {
        if (const char* folder = std::getenv("MAP_SHOTS"))
            engine::Renderer::getInstance().getFrameBuffer().saveToPNG(std::string(folder) + "/" + name + ".png",
                                                                       false);
    }
};

std::string columnName(const ::testing::TestParamInfo<tutorials::Language>& info)
{
    return info.param.column;
}

TEST_P(MapViewTest, EveryNodeAndTitleStaysOnTheScreenWhereverTheMapIsTaken)
{
    // Every stage open, so that every node shows: complete, current and open.
    const int rows = static_cast<int>(StageMgr::getInstance()->getStages().size());
    for (int sid = 1; sid <= rows; ++sid)
        complete({sid});
    save()->setLastStageSid(rows);
    openMap();
    advance(3);
    engine::ScrollView* scroll = map()->getSelectScroll();
    const float width = engine::Director::getInstance().getVisibleSize().width;
    const float least = width / scroll->getInnerContainerSize().width;
    for (float zoom : {std::max(least, SelectLayer::MIN_ZOOM), 1.0f}) {
        map()->setScrollScale(zoom);
        for (float x : {0.0f, 50.0f, 100.0f})
            for (int y = 0; y <= 100; y += 5) {
                scroll->jumpToPercentBothDirection(engine::Vec2(x, static_cast<float>(y)));
                tick();
                expectInsideTheWidth("zoom " + std::to_string(zoom) + " at (" + std::to_string(x) + "%, " +
                                     std::to_string(y) + "%)");
            }
    }
}

// At the scroll's lower end, from a new game to every stage open, nothing of the map lies under
// the bottom bar; MAP_SHOTS=<folder> keeps both ends of the open map.
TEST_P(MapViewTest, TheScrollsLowerEndKeepsEveryNodeClearOfTheBar)
{
    const int rows = static_cast<int>(StageMgr::getInstance()->getStages().size());
    for (int last : {1, 2, 5, 16, rows}) {
        SCOPED_TRACE("stages open up to " + std::to_string(last));
        for (int sid = 1; sid < last; ++sid)
            complete({sid});
        unlock({last});
        save()->setLastStageSid(last);
        openMap();
        advance(3);
        ASSERT_TRUE(map()->m_selectBTsUI->isShown());
        map()->getSelectScroll()->jumpToPercentVertical(100);
        tick();
        expectClearOfTheBar("the lower end");
        if (last == rows) {
            shot("map_lower_end");
            map()->getSelectScroll()->jumpToPercentVertical(0);
            tick();
            shot("map_upper_end");
        }
    }
}

// The middle of a stage button's face as the frame shows it.
engine::Color4B faceColour(engine::Button* bt)
{
    const PixelBox box = legibility::boxOf(bt);
    engine::Renderer& renderer = engine::Renderer::getInstance();
    renderer.drawScene(engine::Director::getInstance().getRunningScene());
    // Left of the middle, clear of the star drawn there.
    return renderer.getFrameBuffer().getPixel(box.left + (box.right - box.left) / 4, (box.top + box.bottom) / 2);
}

int colourDistance(const engine::Color4B& a, const engine::Color4B& b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The pictures of a stage's states differ in their faces' colours, not only in the current
// stage's glow: the current stage's, an open stage's (the layout's) and a finished one's (the
// stage that was current before the current stage moved on).
TEST_P(MapViewTest, TheStagesStatesLookApart)
{
    playedUpTo(2);
    openMap();
    advance(3);
    map()->getSelectScroll()->jumpToPercentVertical(100);
    engine::Button* bt = button(1);
    std::vector<engine::Color4B> faces;
    for (const char* frame : {"stage_button_01.png", "stage_button_02.png", "stage_button_03.png"}) {
        bt->loadTextures(frame, frame, frame, engine::TextureResType::PLIST);
        faces.push_back(faceColour(bt));
    }
    constexpr int APART = 60; // channel sum, well past what a player's eye takes for one colour
    EXPECT_GT(colourDistance(faces[0], faces[1]), APART) << "current and open";
    EXPECT_GT(colourDistance(faces[0], faces[2]), APART) << "current and finished";
    EXPECT_GT(colourDistance(faces[1], faces[2]), APART) << "open and finished";
}

INSTANTIATE_TEST_SUITE_P(Languages, MapViewTest, ::testing::ValuesIn(languageColumns()), columnName);

} // namespace
