/*
 * Checks how the overlay's text, its text area and the bubble behind it keep in step when the
 * text, the width or the height changes. SetUp() shows one overlay and waits until it is ready,
 * and the tests then drive it through its setters and the clock. A text change is spread over two
 * fades with the bubble refitted at the end, while width and position changes are expected to show
 * at once.
 */
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UIHelper.h"
#include "tests/game/guide/guide_ui_fixture.h"

namespace {

using namespace guidetest;

constexpr float LINE = 48; // English: font 24, line height 48
// Has to wrap into more lines at 200 wide than at 512, or the width test cannot tell the two
// apart.
constexpr const char* LONG_TEXT = "Tap the glowing button to open the first story page of the book and begin";

class GuideUITextTest : public GuideUITest {
protected:
    void SetUp() override
    {
        m_guide = show("First", false, false);
        m_text = dynamic_cast<engine::Text*>(UIHelper::getChild(m_guide, "GuideText"));
        m_group = UIHelper::getChild(m_guide, "TextAnimationNode");
        m_bubble = UIHelper::getChild(m_guide, "TextBgImage");
        // The cast gives null if the node is missing or is no Text; a fatal failure in SetUp()
        // keeps the test body from running on it.
        ASSERT_NE(m_text, nullptr);
        waitReady();
    }

    float bubbleHeight() const { return m_bubble->getContentSize().height; }
    // The layout height already holds one line and each further line adds LINE, so four lines give
    // BUBBLE_HEIGHT + 144.
    static float fitted(int lines) { return BUBBLE_HEIGHT + LINE * static_cast<float>(lines - 1); }

    GuideUI* m_guide = nullptr;
    engine::Text* m_text = nullptr;
    engine::Node* m_group = nullptr;
    engine::Node* m_bubble = nullptr;
};

TEST_F(GuideUITextTest, TextChangeFadesOutSwapsFadesInThenRefitsTheBubble)
{
    const engine::Size area = m_text->getTextAreaSize();
    m_guide->chgTextMgr("One\ntwo\nthree");
    // Halfway through the fade out of 0.3 seconds: the old text is still there, at about half
    // opacity. The wide bounds leave room for frame steps.
    m_app.advance(0.15);
    EXPECT_EQ(m_text->getString(), "First");
    EXPECT_LT(m_text->getOpacity(), 200);
    EXPECT_GT(m_text->getOpacity(), 60);

    // One tick past the fade out, the new text is in place but almost invisible.
    m_app.advance(0.15 + TICK);
    EXPECT_EQ(m_text->getString(), "One\ntwo\nthree");
    EXPECT_LT(m_text->getOpacity(), 30);
    // The bubble keeps its one-line height until the fade in ends, although the text already has
    // three lines.
    EXPECT_FLOAT_EQ(bubbleHeight(), fitted(1));

    m_app.advance(0.3);
    EXPECT_EQ(m_text->getOpacity(), 255);
    EXPECT_FLOAT_EQ(bubbleHeight(), fitted(3));
    EXPECT_EQ(m_text->getTextAreaSize(), area);
}

TEST_F(GuideUITextTest, TheBubbleFitsTheLastTextOfSeveralChanges)
{
    struct Case {
        const char* name;
        bool waitBetween;
    };
    for (const Case c : {Case{"one after the other", true}, Case{"back to back", false}}) {
        SCOPED_TRACE(c.name);
        m_guide->chgTextMgr("A\nB\nC\nD");
        if (c.waitBetween) {
            m_app.advance(0.6 + TICK);
            EXPECT_FLOAT_EQ(bubbleHeight(), fitted(4));
        }
        // In the back to back case this call lands before the first change has run at all; the
        // four-line text must neither come back later nor leave its height on the bubble.
        m_guide->chgTextMgr("Short\nagain");
        m_app.advance(0.6 + TICK);
        EXPECT_EQ(m_text->getString(), "Short\nagain");
        EXPECT_FLOAT_EQ(bubbleHeight(), fitted(2));
        EXPECT_EQ(m_text->getOpacity(), 255);
    }
}

TEST_F(GuideUITextTest, MaxWidthRewrapsTheTextAndItsAreaButLeavesTheBubble)
{
    GuideUI* guide = show(LONG_TEXT, false, false);
    auto* text = dynamic_cast<engine::Text*>(UIHelper::getChild(guide, "GuideText"));
    engine::Node* bubble = UIHelper::getChild(guide, "TextBgImage");
    // Built at 0.8 of the screen's width, whatever text area the layout gave.
    const int wide = text->getStringNumLines();
    // The area is one line taller than the text: two lines would give 48 * 3 = 144.
    EXPECT_EQ(text->getTextAreaSize(), engine::Size(512, LINE * static_cast<float>(wide + 1)));
    // Kept to show below that a narrower width adds lines without making the bubble grow.
    const float fittedHeight = bubble->getContentSize().height;
    EXPECT_FLOAT_EQ(fittedHeight, fitted(wide));

    guide->setTextMaxWidth(200);
    const int narrow = text->getStringNumLines();
    EXPECT_GT(narrow, wide);
    EXPECT_FLOAT_EQ(text->getLabel()->getMaxLineWidth(), 200);
    EXPECT_EQ(text->getTextAreaSize(), engine::Size(200, LINE * static_cast<float>(narrow + 1)));
    EXPECT_FLOAT_EQ(bubble->getContentSize().height, fittedHeight);

    guide->setTextMaxWidth(512);
    EXPECT_EQ(text->getStringNumLines(), wide);
    EXPECT_EQ(text->getTextAreaSize(), engine::Size(512, LINE * static_cast<float>(wide + 1)));
}

TEST_F(GuideUITextTest, TextGoesUnderTheLightOrToAGivenHeight)
{
    m_guide->setTextAtLightDown();
    EXPECT_FLOAT_EQ(m_text->getPositionY(), HOLE.y - 1.5f * LIGHT_SIDE);
    // Text and bubble group are separate nodes, so both have to be moved to the same height.
    EXPECT_FLOAT_EQ(m_group->getPositionY(), HOLE.y - 1.5f * LIGHT_SIDE);
    EXPECT_FLOAT_EQ(m_text->getPositionX(), 320);

    // Moved with the hole, the text follows only when asked.
    m_guide->setStencilPostion(engine::Vec2(200, 500));
    EXPECT_FLOAT_EQ(m_text->getPositionY(), HOLE.y - 1.5f * LIGHT_SIDE);
    m_guide->setTextAtLightDown();
    EXPECT_FLOAT_EQ(m_text->getPositionY(), 500 - 1.5f * LIGHT_SIDE);
    EXPECT_FLOAT_EQ(m_group->getPositionY(), 500 - 1.5f * LIGHT_SIDE);

    m_guide->setTextPostY(568);
    EXPECT_FLOAT_EQ(m_text->getPositionY(), 568);
    EXPECT_FLOAT_EQ(m_group->getPositionY(), 568);
}

TEST_F(GuideUITextTest, RefitPutsTheBubbleAtTheTextsHeight)
{
    m_text->setPositionY(700);
    m_text->setString("1\n2\n3");
    // Reads the text's present height and line count, so position and string must be set before
    // this call.
    m_guide->refreshTextAnimationNode();
    EXPECT_FLOAT_EQ(m_group->getPositionY(), 700);
    EXPECT_FLOAT_EQ(bubbleHeight(), fitted(3));
    EXPECT_FLOAT_EQ(m_bubble->getContentSize().width, BUBBLE_WIDTH);
}

} // namespace
