/*
 * Builds guide overlays from the fixture's layout and checks the resulting node tree: the dimming
 * with its hole, the text and its bubble, the timelines, the optional parts and the removal on
 * close. Each test calls show(), finds nodes by name or type through the helpers below, and moves
 * time by hand with m_app where something is animated. Expected sizes and positions come from the
 * fixture's constants and its layout, so a change there has to be followed here.
 */
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/ui/UIHelper.h"
#include "tests/game/guide/guide_ui_fixture.h"

namespace {

using namespace guidetest;

// Looks at direct children alone and returns the first match, or null when the overlay was built
// without dimming.
engine::ClippingNode* clippingOf(GuideUI* guide)
{
    for (engine::Node* child : guide->getChildren())
        if (auto* clip = dynamic_cast<engine::ClippingNode*>(child))
            return clip;
    return nullptr;
}

// Null stands for a missing node as well as for one of another type.
engine::Text* textOf(GuideUI* guide)
{
    return dynamic_cast<engine::Text*>(UIHelper::getChild(guide, "GuideText"));
}

engine::Node* bubbleOf(GuideUI* guide)
{
    return UIHelper::getChild(guide, "TextBgImage");
}

class GuideUIBuildTest : public GuideUITest {};

TEST_F(GuideUIBuildTest, DimmingWithAMaskShapedHoleLiesUnderTheLayout)
{
    // The mask is turned by 30 degrees so that a stencil which ignores the layout's rotation is
    // noticed.
    writeLayout("guide_turned.csb", false, 30);
    GuideUI* guide = show("Tap here", true, true, "guide_turned.csb");
    ASSERT_NE(guide, nullptr);

    engine::ClippingNode* clip = clippingOf(guide);
    engine::Node* layout = UIHelper::getChild(guide, "GuideRoot");
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(clip->getParent(), guide);
    EXPECT_EQ(layout->getParent(), guide);
    EXPECT_EQ(clip->getLocalZOrder(), 0);
    EXPECT_EQ(layout->getLocalZOrder(), 10);
    EXPECT_EQ(layout->getContentSize(), engine::Size(640, 1136));
    // Inverted clipping draws the dimming outside the stencil's shape. The alpha threshold keeps
    // the clear pixels around the disc from counting as part of that shape, which would make the
    // hole square.
    EXPECT_TRUE(clip->isInverted());
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.1f);

    auto* mask = dynamic_cast<engine::Sprite*>(UIHelper::getChild(guide, "Mask"));
    ASSERT_NE(mask, nullptr);
    // The layout's own mask is hidden, and a second sprite with the same frame, place and rotation
    // cuts the hole.
    EXPECT_FALSE(mask->isVisible());
    auto* stencil = dynamic_cast<engine::Sprite*>(clip->getStencil());
    ASSERT_NE(stencil, nullptr);
    EXPECT_EQ(guide->getStencil(), stencil);
    EXPECT_NE(stencil, mask);
    EXPECT_EQ(stencil->getSpriteFrame(), mask->getSpriteFrame());
    EXPECT_EQ(stencil->getPosition(), HOLE);
    EXPECT_FLOAT_EQ(stencil->getRotation(), 30);

    ASSERT_EQ(clip->getChildrenCount(), 1u);
    auto* dim = dynamic_cast<engine::LayerColor*>(clip->getChildren()[0]);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getColor(), engine::Color3B(0, 0, 0));
    // 180 of 255 is about 71 percent black, so the scene stays visible beneath.
    EXPECT_EQ(dim->getOpacity(), 180);
    EXPECT_EQ(dim->getContentSize(), engine::Size(640, 1136));
    EXPECT_EQ(dim->getPosition(), engine::Vec2(0, 0));
}

TEST_F(GuideUIBuildTest, FontLinesAndBubbleFollowTheLanguageAndTheText)
{
    struct Case {
        engine::LanguageType language;
        const char* text;
        float fontSize;
        int lines;
    };
    const Case cases[] = {
        {engine::LanguageType::English, "One line", 24, 1},
        {engine::LanguageType::English, "First\nsecond\nthird", 24, 3},
        {engine::LanguageType::Chinese, "First\nsecond", 32, 2},
        {engine::LanguageType::Korean, "One line", 24, 1},
        {engine::LanguageType::Japanese, "First\nsecond", 24, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_app.setLanguage(c.language);
        GuideUI* guide = show(c.text, false, false);
        ASSERT_NE(guide, nullptr);
        engine::Text* text = textOf(guide);
        ASSERT_NE(text, nullptr);
        // A line is twice the font size: 64 for Chinese at 32, and 48 for the other languages at
        // 24.
        const float lineHeight = 2 * c.fontSize;
        EXPECT_EQ(text->getString(), c.text);
        EXPECT_FLOAT_EQ(text->getFontSize(), c.fontSize);
        EXPECT_FLOAT_EQ(text->getLineHeight(), lineHeight);
        EXPECT_EQ(text->getStringNumLines(), c.lines);
        EXPECT_FLOAT_EQ(text->getLabel()->getMaxLineWidth(), 512);
        // The area has room for one line more than the text has. Three lines at 48 give 4 * 48 =
        // 192.
        EXPECT_EQ(text->getTextAreaSize(), engine::Size(512, lineHeight * static_cast<float>(c.lines + 1)));

        engine::Node* group = UIHelper::getChild(guide, "TextAnimationNode");
        auto* bubble = dynamic_cast<engine::ImageView*>(bubbleOf(guide));
        ASSERT_NE(bubble, nullptr);
        EXPECT_FLOAT_EQ(group->getScale(), 1);
        EXPECT_TRUE(bubble->isScale9Enabled());
        // The bubble keeps its width and grows by one line height for each line after the first:
        // three lines at 48 give 90 + 96 = 186, two at 64 give 154.
        EXPECT_EQ(bubble->getContentSize(),
                  engine::Size(BUBBLE_WIDTH, BUBBLE_HEIGHT + lineHeight * static_cast<float>(c.lines - 1)));
        // The layout puts this group at 250, so 300 shows that the overlay moved it to the height
        // of the text.
        EXPECT_FLOAT_EQ(group->getPositionY(), TEXT_Y);
        guide->removeFromParent();
    }
}

TEST_F(GuideUIBuildTest, TextFadesInOverItsFirst03Seconds)
{
    GuideUI* guide = show("Hello", false, false);
    engine::Text* text = textOf(guide);
    EXPECT_EQ(text->getOpacity(), 0);
    // Half of the fade would be near 127; the wide bounds leave room for frame steps.
    m_app.advance(0.15);
    EXPECT_GT(text->getOpacity(), 60);
    EXPECT_LT(text->getOpacity(), 200);
    // One extra tick covers rounding, so the fade has surely ended.
    m_app.advance(0.15 + TICK);
    EXPECT_EQ(text->getOpacity(), 255);
}

TEST_F(GuideUIBuildTest, LayoutLightAndGirlTimelinesLoopForTheOverlaysLife)
{
    // Created before the overlay, so that no early event is missed.
    TimelineEvents timelines;
    std::map<std::string, int>& events = timelines.counts;

    GuideUI* guide = show("Hello", false, false);
    engine::Node* glow = UIHelper::getChild(guide, "Glow");
    float widest = 0;
    for (int i = 0; i < 3 * 60; ++i) {
        m_app.tick();
        widest = std::max(widest, glow->getScale());
    }
    // 3 s: the light's pass is 0.5 s, the girl's 1/3 s, the layout's 2/3 s.
    EXPECT_GE(events["LightPulse"], 5);
    EXPECT_GE(events["GirlBlink"], 8);
    EXPECT_GE(events["LayoutTick"], 4);
    // The light's scale peaks at 1.5 in the middle of its pass; 1.4 allows for frames that miss
    // the peak.
    EXPECT_GT(widest, 1.4f);

    guide->removeFromParent();
    // Events from before the removal are dropped, so an entry found after another second would
    // come from a timeline still running.
    events.clear();
    m_app.advance(1);
    EXPECT_TRUE(events.empty());
}

TEST_F(GuideUIBuildTest, ArrowAndFrameAreTheLayoutsOwnOrNull)
{
    GuideUI* full = show("Hello", false, false);
    ASSERT_NE(full->getArrow(), nullptr);
    EXPECT_EQ(full->getArrow()->getName(), "Arrow");
    ASSERT_NE(full->getFrame(), nullptr);
    EXPECT_EQ(full->getFrame()->getName(), "Frame");

    writeLayout("guide_plain.csb", false);
    GuideUI* plain = show("Hello", false, false, "guide_plain.csb");
    EXPECT_EQ(plain->getArrow(), nullptr);
    EXPECT_EQ(plain->getFrame(), nullptr);
}

TEST_F(GuideUIBuildTest, CloseRemovesTheOverlayAndEndsItsActions)
{
    GuideUI* guide = show("Hello", false, false);
    // Closing takes the overlay out of its parent, which may hold the last reference. The extra
    // one keeps the overlay and its text alive for the checks, and release() gives it back.
    guide->retain();
    engine::Text* text = textOf(guide);
    guide->close();
    EXPECT_EQ(guide->getParent(), nullptr);
    EXPECT_FALSE(guide->isRunning());
    EXPECT_EQ(text->getNumberOfRunningActions(), 0u);
    guide->release();
}

} // namespace
