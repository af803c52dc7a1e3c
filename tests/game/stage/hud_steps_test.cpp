/*
 * Checks the step counter's text, colour, position and particle burst for chosen step counts.
 * playSteps puts a StepsStage on screen, setSteps changes the number without telling the display,
 * and refreshStepText then redraws it.
 */
#include "engine/render/ParticleSystem.h"
#include "tests/game/stage/hud_world.h"

namespace {

// A stage whose steps a test can set, to look at the display's step text for any count.
class StepsStage : public Stage1 {
public:
    // Leaves the display as it was, so a test must call refreshStepText before looking at the
    // text.
    void setSteps(int n) { m_steps = n; }
};

class HudStepsTest : public hudtest::HudWorld {
protected:
    StepsStage* playSteps(int sid)
    {
        auto* stage = new StepsStage();
        // Cannot be an ASSERT, which returns without a value and so does not compile in a function
        // that returns a pointer.
        EXPECT_TRUE(stage->init(StageMgr::getInstance()->getCFG(sid)));
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(stage);
        // Gives up the reference held since new and leaves the scene as the owner. Before addChild
        // it would destroy the stage.
        stage->release();
        runScene(scene);
        m_ui = stage->getGameUI();
        return stage;
    }
};

TEST_F(HudStepsTest, StepTextTurnsRedAsStepsRunOutAndSitsLeftOfCentreAtOne)
{
    struct Case {
        int sid;
        int steps;
        uint8_t c; // the colour is (255, c, c)
        float x;   // the step panel is 200 wide
    };
    // Of 10 steps, of 3 and of 7.
    const Case cases[] = {{SID, 10, 255, 100}, {SID, 13, 255, 100},      {SID, 5, 127, 100},    {SID, 1, 25, 97},
                          {SID, 0, 0, 100},    {SHORT_SID, 2, 170, 100}, {ODD_SID, 3, 109, 100}};
    for (const Case& c : cases) {
        StepsStage* stage = playSteps(c.sid);
        stage->setSteps(c.steps);
        m_ui->refreshStepText(false, false);
        engine::Text* steps = text("StepText");
        ASSERT_NE(steps, nullptr);
        const std::string where = std::to_string(c.steps) + " of " + std::to_string(stage->getCfg().SpecifiedStep);
        EXPECT_EQ(steps->getString(), std::to_string(c.steps)) << where;
        EXPECT_EQ(steps->getColor(), engine::Color3B(255, c.c, c.c)) << where;
        EXPECT_FLOAT_EQ(steps->getPositionX(), c.x) << where;
        EXPECT_FLOAT_EQ(steps->getPositionY(), 50) << where;
    }
}

TEST_F(HudStepsTest, TheBurstOfAStepChangeSitsAtTheTextsCentre)
{
    StepsStage* stage = playSteps(SID);
    engine::Text* steps = text("StepText");
    ASSERT_NE(steps, nullptr);
    struct Case {
        bool burst;
        bool fillBurst;
        const char* file; // null: no burst
    };
    // The second flag chooses which burst and does nothing without the first.
    for (const Case& c : {Case{false, false, nullptr}, Case{false, true, nullptr},
                          Case{true, false, "particle_step.plist"}, Case{true, true, "vnk_fill2.plist"}}) {
        // The cases share one text, so a burst from the case before would be counted again.
        steps->removeAllChildren();
        stage->setSteps(4);
        m_ui->refreshStepText(c.burst, c.fillBurst);
        std::vector<engine::Node*> bursts;
        for (engine::Node* child : steps->getChildren()) {
            if (dynamic_cast<engine::ParticleSystem*>(child))
                bursts.push_back(child);
        }
        if (!c.file) {
            EXPECT_TRUE(bursts.empty());
            continue;
        }
        ASSERT_EQ(bursts.size(), 1u) << c.file;
        auto* burst = static_cast<engine::ParticleSystem*>(bursts.front());
        EXPECT_EQ(burst->getName(), c.file);
        // A child's position is relative to the text itself, so half its size is the centre,
        // wherever the text stands.
        EXPECT_EQ(burst->getPosition(),
                  engine::Vec2(steps->getContentSize().width / 2, steps->getContentSize().height / 2));
        EXPECT_TRUE(burst->isAutoRemoveOnFinish());
        EXPECT_EQ(burst->getPositionType(), engine::ParticleSystem::PositionType::GROUPED);
    }
}

} // namespace
