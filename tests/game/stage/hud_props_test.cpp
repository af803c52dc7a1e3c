/*
 * Follows the three props, fill, dye and hints, from unlocking to use, through the display's
 * buttons and the inventory in DataMgr. Fill and hints spend an item on the press; dye is only
 * armed by it and is spent by the next move. While a dye is armed, a prop button first disarms it,
 * unless its own prop has run out, which leads to the shop. Hints also need a usable hint file, or
 * the item is kept. Prop counts outlast a stage, so tests that loop over stages must restock.
 */
#include "engine/render/ParticleSystem.h"
#include "engine/scene/InputQueue.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/ScrollView.h"
#include "game/screens/ShopUI.h"
#include "tests/game/stage/hud_world.h"

namespace {

class HudPropsTest : public hudtest::HudWorld {
protected:
    // Looks at the display's direct children only, where a burst carries the name of its particle
    // file. A burst inside the step text is not found here and needs UIHelper::getChild on that
    // text.
    engine::Node* displayBurst(const std::string& file) const
    {
        for (engine::Node* child : m_ui->getChildren()) {
            if (child->getName() == file)
                return child;
        }
        return nullptr;
    }
};

TEST_F(HudPropsTest, ButtonsAndCountsShowOnlyForUnlockedProps)
{
    // Progress only grows: each case adds one unlock to those before it.
    struct Case {
        void (*progress)();
        bool fill, dye, hints;
    };
    // Hints open first, at unlock 3, then dye once stage 13 is complete, then fill at unlock 23.
    // The order of the rows matters, because progress is not reset between them.
    const Case cases[] = {{[] {}, false, false, false},
                          {[] { DynamicData::getInstance()->setStageUnlock(3); }, false, false, true},
                          {[] { DynamicData::getInstance()->stageComplete(13); }, false, true, true},
                          {[] { DynamicData::getInstance()->setStageUnlock(23); }, true, true, true}};
    int step = 0;
    for (const Case& c : cases) {
        c.progress();
        // A new stage for each row, so that the display is built with the progress just made.
        m_ui = play(SID)->getGameUI();
        EXPECT_EQ(node("FillBT")->isVisible(), c.fill) << step;
        EXPECT_EQ(node("FillText")->isVisible(), c.fill) << step;
        EXPECT_EQ(node("DyeingBT")->isVisible(), c.dye) << step;
        EXPECT_EQ(node("DyeingText")->isVisible(), c.dye) << step;
        EXPECT_EQ(node("HintsBT")->isVisible(), c.hints) << step;
        EXPECT_EQ(node("HintsText")->isVisible(), c.hints) << step;
        EXPECT_TRUE(node("RestartBT")->isVisible());
        EXPECT_TRUE(node("StopBT")->isVisible());
        ++step;
    }
}

TEST_F(HudPropsTest, CountsFollowTheInventory0Point2SecondsLater)
{
    // Added before the stage exists: 3 to begin with and 2 more give the 5 read below.
    DataMgr::getInstance()->addProp(DYE_PROP_KEY, 2);
    unlockProps();
    runScene(StageMgr::createScene(StageMgr::getInstance()->getCFG(SID)));
    m_ui = runningStage()->getGameUI();
    EXPECT_EQ(text("DyeingText")->getString(), "") << "not yet";
    // 0.2 s at 60 frames a second is 12 frames. The first fill of the texts waits as long as a
    // later change does.
    frames(12);
    EXPECT_EQ(text("FillText")->getString(), "3");
    EXPECT_EQ(text("DyeingText")->getString(), "5");
    EXPECT_EQ(text("HintsText")->getString(), "3");
    EXPECT_FALSE(dynamic_cast<engine::ScrollView*>(node("PropScrollView"))->isScrollBarEnabled());

    DataMgr::getInstance()->lostProp(HINTS_PROP_KEY);
    // The inventory has already changed, while the text still shows the old 3 through frame 11 and
    // turns to 2 on frame 12.
    frames(11);
    EXPECT_EQ(text("HintsText")->getString(), "3");
    frames(1);
    EXPECT_EQ(text("HintsText")->getString(), "2");
}

TEST_F(HudPropsTest, FillAddsThreeStepsBeyondTheStagesOwnAndSpendsOneFillProp)
{
    Stage1* stage = playHud();
    soundsPlayed();
    press("FillBT");
    EXPECT_EQ(stage->getSteps(), STEPS + 3);
    EXPECT_EQ(prop(FILL_STEP_PROP_KEY), 2);
    EXPECT_EQ(prop(HINTS_PROP_KEY), 3);
    EXPECT_EQ(prop(DYE_PROP_KEY), 3);
    // Read once and kept, because a second reading would not contain the same sounds.
    const auto sounds = soundsPlayed();
    EXPECT_EQ(count(sounds, "TID_SOUND_GAME_PROP"), 1);
    EXPECT_EQ(count(sounds, "TID_SOUND_CLICK"), 0) << "the fill button presses silently";
    // 10 steps and 3 more. Being above the stage's own number does not tint the text; it stays
    // plain white.
    EXPECT_EQ(text("StepText")->getString(), "13");
    EXPECT_EQ(text("StepText")->getColor(), engine::Color3B::WHITE);
    ASSERT_NE(UIHelper::getChild(text("StepText"), "vnk_fill2.plist"), nullptr);

    engine::Node* burst = displayBurst("vnk_fill1.plist");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getLocalZOrder(), 10000);
    const engine::Node* fill = node("FillBT");
    // The burst and the button have different parents, so their positions can be compared only in
    // world coordinates.
    EXPECT_EQ(m_ui->convertToWorldSpace(burst->getPosition()),
              fill->getParent()->convertToWorldSpace(fill->getPosition()));

    frames(60);
    press("FillBT");
    EXPECT_EQ(stage->getSteps(), STEPS + 6) << "no upper bound";
}

TEST_F(HudPropsTest, TheFillButtonShrinksOnPressWithoutASound)
{
    playHud();
    soundsPlayed();
    engine::Node* fill = node("FillBT");
    // The touch is split into its two halves to see the button while held: 0.9 of its size, then
    // back to full within 13 frames of letting go.
    engine::InputQueue::getInstance().touchBegan(0, test::TouchDriver::worldCentre(fill));
    tick();
    EXPECT_FLOAT_EQ(fill->getScale(), 0.9f);
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_CLICK"), 0);
    engine::InputQueue::getInstance().touchEnded(0, test::TouchDriver::worldCentre(fill));
    frames(13);
    EXPECT_FLOAT_EQ(fill->getScale(), 1.0f);
}

TEST_F(HudPropsTest, DyeArmsRaisedWithItsBurstAndAnyPropButtonOnlyDisarmsIt)
{
    Stage1* stage = playHud();
    engine::Node* dye = node("DyeingBT");
    const float restY = dye->getPositionY();
    soundsPlayed();
    press("DyeingBT");
    EXPECT_EQ(m_ui->getArmedProp(), GameUI::PROP_DYE);
    EXPECT_EQ(m_ui->getArmedButton(), dye);
    // An armed button stands a fifth of its own height above its rest position, so restY has to be
    // taken before the press.
    EXPECT_FLOAT_EQ(dye->getPositionY(), restY + 0.2f * dye->getContentSize().height);
    EXPECT_NE(displayBurst("vnk_dyeing1.plist"), nullptr);
    EXPECT_EQ(prop(DYE_PROP_KEY), 3) << "arming spends nothing";
    const auto sounds = soundsPlayed();
    EXPECT_EQ(count(sounds, "TID_SOUND_CLICK"), 1) << "the dye button has the shared press feel";
    EXPECT_EQ(count(sounds, "TID_SOUND_GAME_PROP"), 0);

    frames(30);
    // Fill is in stock here, yet this press adds no steps and spends nothing: disarming uses up
    // the press. The same button works normally on the next one, further down.
    press("FillBT");
    EXPECT_EQ(m_ui->getArmedProp(), GameUI::PROP_NONE);
    EXPECT_EQ(m_ui->getArmedButton(), nullptr);
    EXPECT_FLOAT_EQ(dye->getPositionY(), restY);
    EXPECT_EQ(displayBurst("vnk_dyeing1.plist"), nullptr);
    EXPECT_EQ(displayBurst("vnk_dyeing2.plist"), nullptr) << "not used";
    EXPECT_EQ(stage->getSteps(), STEPS) << "the fill press only disarmed";
    EXPECT_EQ(prop(FILL_STEP_PROP_KEY), 3);

    frames(30);
    press("FillBT");
    EXPECT_EQ(stage->getSteps(), STEPS + 3);
}

TEST_F(HudPropsTest, ADyeMoveUsesTheArmedPropOnce)
{
    Stage1* stage = playHud();
    engine::Node* dye = node("DyeingBT");
    const float restY = dye->getPositionY();
    press("DyeingBT");
    frames(30);
    move(stage, "a", "b");
    advance(0.5);
    EXPECT_EQ(colourOf(stage, "b"), "red");
    // The move costs no step, and the dye item is paid now, 3 to 2, rather than when it was armed.
    EXPECT_EQ(stage->getSteps(), STEPS) << "free";
    EXPECT_EQ(prop(DYE_PROP_KEY), 2);
    EXPECT_EQ(m_ui->getArmedProp(), GameUI::PROP_NONE);
    EXPECT_FLOAT_EQ(dye->getPositionY(), restY);
    EXPECT_EQ(displayBurst("vnk_dyeing1.plist"), nullptr);
}

TEST_F(HudPropsTest, APropRunOutLeavesForTheShopWithItsOwnAnimationAndKeepsTheDyeArmed)
{
    struct Case {
        const char* button;
        const char* key;
        const char* leave; // the range of the type's leave animation
    };
    // The dye button is among the cases: pressing it while armed but with no item left goes to the
    // shop too, and does not disarm.
    for (const Case& c : {Case{"FillBT", FILL_STEP_PROP_KEY, "20-30+"}, Case{"DyeingBT", DYE_PROP_KEY, "40-50+"},
                          Case{"HintsBT", HINTS_PROP_KEY, "60-70+"}}) {
        DataMgr::getInstance()->addProp(DYE_PROP_KEY, 1);
        Stage1* stage = playHud();
        press("DyeingBT");
        ASSERT_EQ(m_ui->getArmedProp(), GameUI::PROP_DYE);
        frames(30);
        // Emptied after arming, since a dye press without stock would leave for the shop instead
        // of arming.
        while (prop(c.key) > 0)
            DataMgr::getInstance()->lostProp(c.key);
        press(c.button);
        // Touch is off from the press on, while the shop is still about 60 frames away behind the
        // leave animation.
        EXPECT_FALSE(stage->isCanTouch()) << c.button;
        EXPECT_EQ(played(), c.leave) << c.button;
        frames(58);
        EXPECT_EQ(overlay(stage, "ShopUI"), nullptr) << c.button;
        frames(2);
        auto* shop = dynamic_cast<ShopUI*>(overlay(stage, "ShopUI"));
        ASSERT_NE(shop, nullptr) << c.button;
        EXPECT_EQ(shop->getLocalZOrder(), 10000);
        EXPECT_EQ(shop->getKind(), 3);
        EXPECT_EQ(shop->getStage(), stage);
        EXPECT_EQ(m_ui->getArmedProp(), GameUI::PROP_DYE) << c.button << ": still armed";
        EXPECT_EQ(stage->getSteps(), STEPS);

        // The shop gives the stage back, and the display comes back in.
        shop->doBack();
        // The same display comes back rather than a new one, so the armed state is still there to
        // be found.
        frames(61);
        EXPECT_TRUE(stage->isCanTouch());
        EXPECT_EQ(played().substr(0, 4), "0-10");
        EXPECT_EQ(m_ui->getArmedProp(), GameUI::PROP_DYE) << c.button << ": armed on the way back";
        // Restocks the emptied kind for the next round, which again starts by arming a dye.
        DataMgr::getInstance()->addProp(c.key, 3);
    }
}

TEST_F(HudPropsTest, HintsSpendAPropButNoHeartAndRestartInHintMode)
{
    Stage1* stage = playHud();
    const int hearts = DataMgr::getInstance()->getHeart();
    soundsPlayed();
    press("HintsBT");
    EXPECT_EQ(prop(HINTS_PROP_KEY), 2);
    EXPECT_EQ(DataMgr::getInstance()->getHeart(), hearts);
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_GAME_PROP"), 1);
    EXPECT_TRUE(TipsMgr::getInstance()->isTiping());
    // The old stage is locked at once, so no move can be made on it while the restart fades over.
    EXPECT_FALSE(stage->isCanTouch());
    frames(1);
    EXPECT_NE(dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance().getRunningScene()), nullptr);

    frames(61);
    Stage1* next = runningStage();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, stage);
    // The restart made a new stage with its own display, so m_ui has to be pointed at it before
    // played() or the next request is used.
    m_ui = next->getGameUI();
    EXPECT_EQ(played(), "10-11") << "shown without its entrance, at once";

    // The tutorial's own hints cost nothing, and neither does asking again in hint mode.
    m_ui->doHintsProp(false);
    // The running stage is asked for again after the wait instead of reusing next, which holds
    // even if the request put another stage in its place.
    frames(61);
    runningStage()->getGameUI()->doHintsProp(true);
    EXPECT_EQ(prop(HINTS_PROP_KEY), 2);
}

// A hint file that gives nothing to follow: none, empty, cut short, no moves, or a first move
// without the region to drop on.
class HudNoHintTest : public HudPropsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HudNoHintTest, TheHintsPropSaysThereIsNoHintAndKeepsItsItem)
{
    // The local variable hides the fixture's path() by name, hence the this->. Removing the file
    // first matters for the null case, where nothing is written in its place.
    const std::string path = this->path("tips_" + stageName(SID));
    std::remove(path.c_str());
    if (GetParam())
        plain("tips_" + stageName(SID), GetParam());
    Stage1* stage = playHud();
    soundsPlayed();
    press("HintsBT");
    EXPECT_EQ(prop(HINTS_PROP_KEY), 3);
    // Looks into the saved data as well as the count in memory: spending an item and giving it
    // back would leave 3 here but also a saved entry.
    const Json::Value saved = EncryptUtil::loadJson("user_data.dt", false, true);
    EXPECT_TRUE(!saved.isObject() || !saved.isMember(HINTS_PROP_KEY)) << "nothing spent, nothing saved";
    // The mode must stay off, since it is shared: left on, it would shut off the prop buttons of a
    // stage that has no hint to show.
    EXPECT_FALSE(TipsMgr::getInstance()->isTiping());
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_GAME_PROP"), 0);
    engine::Node* tip = overlay(stage, "NoGiftUI");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(dynamic_cast<engine::Text*>(UIHelper::getChild(tip, "GiftText"))->getString(), "No hint here");

    frames(61);
    EXPECT_EQ(runningStage(), stage) << "no restart";
    EXPECT_TRUE(stage->isCanTouch()) << "play goes on";
    // The stage's tutorial asking for its free hints is told the same.
    stage->getGameUI()->doHintsProp(true);
    // 61 frames are enough for a hint restart to bring in its new stage, so the same stage still
    // running means that none was started.
    frames(61);
    EXPECT_EQ(runningStage(), stage);
    EXPECT_FALSE(TipsMgr::getInstance()->isTiping());
}

// The cut-short file holds one whole move, but the text as a whole does not parse, so that move is
// not used either. The last value has the right members and still fails, because a move has to
// stand inside a list.
INSTANTIATE_TEST_SUITE_P(Files, HudNoHintTest,
                         ::testing::Values(nullptr, "", R"([{"dyerID": "a", "dyedID": "b"}, {"dyerID")", "[]",
                                           R"([{"dyerID": "a"}])", R"({"dyerID": "a", "dyedID": "b"})"));

} // namespace
