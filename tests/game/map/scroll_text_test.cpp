#include "engine/platform/Data.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"
#include "game/data/EncryptUtil.h"
#include "game/map/ScrollText.h"
#include "tests/support/AppHarness.h"
#include "tests/support/TempDir.h"
#include "tests/support/TouchDriver.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double TICK = test::AppHarness::TICK;
const engine::Vec2 WINDOW_AT(320, 600);

// A resource root of its own whose text table holds twenty one-line texts "LINE_0".."LINE_19"
// and nothing under "NONE_".
class ScrollTextTest : public ::testing::Test {
protected:
    ScrollTextTest() : m_harness(writeTexts(m_resources)) { engine::FileSystem::getInstance().setSearchPaths({"csv"}); }

    static std::string writeTexts(const test::TempDir& dir)
    {
        std::string table = "TID,CN,EN,KO,JP\r\n";
        for (int n = 0; n < 20; ++n) {
            const std::string text = "Line " + std::to_string(n);
            table += "LINE_" + std::to_string(n) + "," + text + "," + text + "," + text + "," + text + "\r\n";
        }
        EncryptUtil::writeToFile(engine::Data::fromString(table), dir.file("csv/Texts.csv"), true);
        return dir.path();
    }

    ScrollText* show(const std::string& prefix, int fontSize)
    {
        engine::Scene* scene = engine::Scene::create();
        ScrollText* text = ScrollText::create();
        scene->addChild(text);
        m_harness.runScene(scene);
        text->setTexts(prefix, fontSize, 512, 2.5f);
        text->setScroll(WINDOW_AT, 9);
        return text;
    }
    static float innerY(ScrollText* text) { return text->getScrollView()->getInnerContainerPosition().y; }

    test::TempDir m_resources;
    test::AppHarness m_harness;
};

// The window is eleven lines high; the text starts with its first line in the window's bottom
// row and ends with its last in the top row, rising at 50 points a second: (L + 9) × h / 50 s.
TEST_F(ScrollTextTest, TheTextRisesThroughItsWindowAtFiftyPointsASecond)
{
    struct Row {
        int fontSize;
        int lineHeight;
        double seconds;
    };
    for (const Row& row : {Row{24, 60, 34.8}, Row{32, 80, 46.4}}) {
        SCOPED_TRACE(row.fontSize);
        ScrollText* text = show("LINE", row.fontSize);
        ASSERT_NE(text->getScrollView(), nullptr);
        EXPECT_EQ(text->getLineHeight(), row.lineHeight);
        ASSERT_EQ(text->getLineNums(), 20);
        const float h = static_cast<float>(row.lineHeight);
        float widest = 0;
        for (engine::Label* label : text->getLabels())
            widest = std::max(widest, label->getContentSize().width);
        EXPECT_EQ(text->getTextWidth(), static_cast<int>(widest));
        EXPECT_EQ(text->getScrollView()->getContentSize(),
                  engine::Size(static_cast<float>(text->getTextWidth()), 11 * h));
        EXPECT_EQ(text->getScrollView()->getPosition(), WINDOW_AT);
        EXPECT_FLOAT_EQ(text->getScrollView()->getInnerContainerSize().height, 22 * h + 18 * h);
        EXPECT_FLOAT_EQ(text->getLabels().front()->getPositionY() + innerY(text), 0) << "in the bottom row";

        m_harness.advance(row.seconds - 2 * TICK);
        EXPECT_LT(innerY(text), 0);
        EXPECT_NEAR(innerY(text), -50 * 2 * TICK, 1);
        m_harness.advance(3 * TICK);
        EXPECT_FLOAT_EQ(innerY(text), 0);
        EXPECT_FLOAT_EQ(text->getLabels().back()->getPositionY(), 10 * h) << "in the top row";
    }
}

// Opacity is 255 for a line whose middle is at the window's middle and falls by 255 / (5 h)
// per whole point away, to 0 from 5 line heights on, above and below.
TEST_F(ScrollTextTest, ALinesOpacityFallsWithItsDistanceFromTheMiddle)
{
    ScrollText* text = show("LINE", 24);
    text->getScrollView()->stopAutoScroll();
    EXPECT_FLOAT_EQ(text->getOpacityStep(), 255.0f / 300);
    const struct {
        float lines;
        uint8_t opacity;
    } rows[] = {{0, 255}, {1, 204}, {-1, 204}, {2.5f, 127}, {4.99f, 0}, {5, 0}, {-6, 0}};
    engine::Label* label = text->getLabels()[10];
    const float middle = text->getScrollView()->getContentSize().height / 2;
    for (const auto& row : rows) {
        // The line's middle row.lines line heights above the window's middle.
        const float y = middle + row.lines * 60 - 30 - label->getPositionY();
        text->getScrollView()->setInnerContainerPosition(engine::Vec2(0, y));
        EXPECT_EQ(label->getOpacity(), row.opacity) << row.lines << " lines away";
    }
}

// The player may drag the text; on letting go it rises on from there at the same speed. Dragged
// to its end, it stays there.
TEST_F(ScrollTextTest, ADragMovesTheTextAndLettingGoRisesOnFromThere)
{
    ScrollText* text = show("LINE", 24);
    m_harness.advance(4);
    const float before = innerY(text);
    test::TouchDriver::drag(WINDOW_AT, WINDOW_AT - engine::Vec2(0, 120), 12);
    const float released = innerY(text);
    EXPECT_LT(released, before - 100) << "pulled back down";
    m_harness.advance(1);
    EXPECT_NEAR(innerY(text) - released, 50, 2);

    test::TouchDriver::drag(WINDOW_AT, WINDOW_AT + engine::Vec2(0, 2000), 40);
    EXPECT_FLOAT_EQ(innerY(text), 0);
    EXPECT_FALSE(text->getScrollView()->isAutoScrolling());
    m_harness.advance(1);
    EXPECT_FLOAT_EQ(innerY(text), 0);
}

// Without a first text there is no window at all.
TEST_F(ScrollTextTest, NoTextNoWindow)
{
    ScrollText* text = show("NONE", 24);
    EXPECT_TRUE(text->getLabels().empty());
    EXPECT_EQ(text->getScrollView(), nullptr);
    m_harness.advance(0.5);
}

} // namespace
