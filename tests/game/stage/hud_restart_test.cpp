/*
 * Follows the restart button through its three outcomes: a heart spent from full, a heart spent
 * while one is regenerating, and no heart to spend. In the first two the step panel gives way to
 * the hearts panel, the heart goes after 0.5 s and the new stage comes after 1.5 s. Without hearts
 * a tip and then a shop appear, and the stage stays. The tests sample the bar and its text at
 * exact frames.
 */
#include "engine/platform/Clock.h"
#include "engine/scene/TransitionFade.h"
#include "game/screens/ShopUI.h"
#include "tests/game/stage/hud_world.h"

namespace {

class HudRestartTest : public hudtest::HudWorld {
protected:
    // True only while the fade itself is the running scene. Once the new stage has taken over, it
    // is false again.
    bool restarted() const
    {
        return dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance().getRunningScene()) != nullptr;
    }
};

TEST_F(HudRestartTest, ARestartFromFullHeartsShowsTheBarFullThenLetsItFallInTenSteps)
{
    Stage1* stage = playHud();
    TipsMgr::getInstance()->setTipsState(true);
    press("RestartBT");
    EXPECT_FALSE(stage->isCanTouch());
    EXPECT_FALSE(TipsMgr::getInstance()->isTiping()) << "a restart leaves hint mode";
    // The layout starts the bar at 50, so this 0 was set by the display. The first poll, a frame
    // later, replaces it.
    EXPECT_FLOAT_EQ(hpBar()->getPercent(), 0);
    frames(1);
    EXPECT_FLOAT_EQ(hpBar()->getPercent(), 100) << "hearts are full";
    EXPECT_EQ(text("HPText")->getString(), "10/10");
    frames(17);
    EXPECT_EQ(node("StepPanel")->getOpacity(), 0) << "faded out in 0.3 s";
    EXPECT_GT(node("HpLostNode")->getOpacity(), 0);

    frames(11); // 0.5 s after the press
    EXPECT_EQ(DataMgr::getInstance()->getHeart(), 10);
    engine::Node* burstParent = node("HpLostNode")->getParent();
    EXPECT_EQ(overlay(burstParent, "VNK2_hpdown.plist"), nullptr);
    // 1, 17, 11 and this one make 30 frames, the 0.5 s at which the heart is spent and the burst
    // appears.
    frames(1);
    EXPECT_EQ(DataMgr::getInstance()->getHeart(), 9);
    engine::Node* burst = overlay(burstParent, "VNK2_hpdown.plist");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getLocalZOrder(), 10000);
    EXPECT_EQ(burst->getPosition(), node("HpLostNode")->getPosition());
    EXPECT_FLOAT_EQ(hpBar()->getPercent(), 100) << "the fall starts on the next steps";

    // The regeneration restarted: the bar falls to 0 in steps of 10 every 0.05 s.
    for (int i = 1; i <= 10; ++i) {
        // Three frames are 0.05 s. The first step gives 90 and the tenth gives 0, where the
        // regeneration begins after a loss from full.
        frames(3);
        EXPECT_FLOAT_EQ(hpBar()->getPercent(), 100.0f - 10.0f * static_cast<float>(i)) << i;
    }
    EXPECT_EQ(text("HPText")->getString(), "9/10");

    // 30 frames to the spending, 30 for the fall and 30 here make 90, or 1.5 s.
    frames(30); // 1.5 s after the press: the new stage shows from the next frame
    EXPECT_FALSE(restarted());
    frames(1);
    EXPECT_TRUE(restarted());
    EXPECT_EQ(DataMgr::getInstance()->getHeart(), 9);
    EXPECT_EQ(prop(FILL_STEP_PROP_KEY) + prop(DYE_PROP_KEY) + prop(HINTS_PROP_KEY), 9) << "no prop spent";
}

TEST_F(HudRestartTest, TheHeartsPanelIsPolledEveryFrameOnlyOnceShown)
{
    // Nine hearts, half-way to the tenth.
    DataMgr::getInstance()->lostHeart();
    // The clock moves after the loss, so the 150 counts towards the tenth heart and brings it to
    // about 50 percent.
    engine::Clock::getInstance().advance(150);
    playHud();
    frames(30);
    EXPECT_EQ(text("HPText")->getString(), "") << "not polled before a restart";

    press("RestartBT");
    frames(1);
    const float halfWay = DataMgr::getInstance()->heartRestoredPercent();
    EXPECT_NEAR(halfWay, 50, 1);
    EXPECT_FLOAT_EQ(hpBar()->getPercent(), halfWay);
    EXPECT_EQ(text("HPText")->getString(), "9/10");
    // Passes the 0.5 s mark, so the heart count has gone from 9 to 8.
    frames(30);
    EXPECT_EQ(DataMgr::getInstance()->getHeart(), 8);
    EXPECT_FLOAT_EQ(hpBar()->getPercent(), DataMgr::getInstance()->heartRestoredPercent())
        << "spending from below full keeps the regeneration going";
    EXPECT_GE(hpBar()->getPercent(), halfWay);
    EXPECT_EQ(text("HPText")->getString(), "8/10");

    // 8 and 2 make 10, and full hearts show as 100 percent instead of a regeneration value.
    DataMgr::getInstance()->addHeart(2);
    frames(1);
    EXPECT_EQ(text("HPText")->getString(), "10/10");
    EXPECT_FLOAT_EQ(hpBar()->getPercent(), 100);
}

TEST_F(HudRestartTest, WithNoHeartTheRestartShowsTheTipThenAShopAndGivesTouchBack)
{
    for (int i = 0; i < 10; ++i)
        DataMgr::getInstance()->lostHeart();
    Stage1* stage = playHud();
    press("RestartBT");
    EXPECT_FALSE(stage->isCanTouch());
    engine::Node* tip = overlay(stage, "NoGiftUI");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getLocalZOrder(), 10000);
    EXPECT_EQ(dynamic_cast<engine::Text*>(UIHelper::getChild(tip, "GiftText"))->getString(), "No hearts");

    frames(104);
    EXPECT_EQ(overlay(stage, "ShopUI"), nullptr);
    // 104 frames and this one are 105, or 1.75 s. The tip leaves and the shop arrives in the same
    // frame.
    frames(1); // 1.75 s
    EXPECT_EQ(overlay(stage, "NoGiftUI"), nullptr);
    auto* shop = dynamic_cast<ShopUI*>(overlay(stage, "ShopUI"));
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->isStandalone());
    EXPECT_EQ(shop->getLocalZOrder(), 10000);
    EXPECT_FALSE(stage->isCanTouch());
    frames(59);
    EXPECT_FALSE(stage->isCanTouch());
    // 60 frames after the shop opened, and 165 after the press, touch returns.
    frames(1); // 2.75 s
    EXPECT_TRUE(stage->isCanTouch());

    // A real restart starts its fade after 91 frames, so 120 more would reveal one.
    frames(120);
    EXPECT_EQ(runningStage(), stage) << "no restart";
    EXPECT_EQ(DataMgr::getInstance()->getHeart(), 0);
    // The text is still empty, so the hearts panel was not polled on this path.
    EXPECT_EQ(text("HPText")->getString(), "");
}

} // namespace
