/*
 * Plays stage 13's guide to its last overlay on a mosaic of blocks and saves the frame as a
 * picture, and is skipped unless a folder is named in the environment. The stage, its texts and
 * its tips are written first, then a fixed run of taps and waits leads through the guide's texts
 * and the mix of the two primaries. It checks only that the guide started, that one overlay is up
 * and that the picture was saved.
 */
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "tests/game/guide/tutorial_fixture.h"

#include <cstdlib>

namespace {

using namespace tutorialtest;

class TutorialScreenshotTest : public TutorialWorld {};

// TUTORIAL_SHOTS=<folder> writes stage 13's last overlay over a test stage, its hole on the
// colour button, to look at (tutorial_s13_fixture.png).
TEST_F(TutorialScreenshotTest, StageThirteenColourButtonOverlay)
{
    const char* folder = std::getenv("TUTORIAL_SHOTS");
    if (!folder)
        GTEST_SKIP() << "set TUTORIAL_SHOTS to a folder to write the picture";
    // Has to be installed before the stage plays, because the picture is taken from this
    // renderer's frame buffer at the end.
    engine::Renderer::getInstance().install();
    std::string texts = "TID,CN,EN,KO,JP\r\n";
    for (const std::string& id : textIds()) {
        // Every text but the pictured one is just its id. The fields are joined with bare commas,
        // so a sentence put here must not contain one.
        const std::string text =
            id == "GUIDE_TEXT_PRIMARY5" ? "Red and blue made purple! Tap the colour button to see every mix." : id;
        texts += id + "," + text + "," + text + "," + text + "," + text + "\r\n";
    }
    encrypted("Texts.csv", texts);

    // A mosaic of 40-point blocks with the two guided primaries in its middle.
    const char* colours[] = {"green", "orange", "yellow", "purple", "white", "grey"};
    std::vector<BlockDef> blocks;
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 8; ++col) {
            // A pitch of 44 leaves 4 points between the 40-point blocks. The guided pair at row 2,
            // columns 3 and 4, lands at (298, 228) and (342, 228); the last column is at x = 474
            // and the top row at y = 360.
            const float x = 166 + static_cast<float>(col) * 44;
            const float y = 140 + static_cast<float>(row) * 44;
            if (row == 2 && col == 3)
                blocks.emplace_back("C_1_12", "red", std::vector<std::string>{"C_1_9"}, x, y);
            else if (row == 2 && col == 4)
                blocks.emplace_back("C_1_9", "blue", std::vector<std::string>{"C_1_12"}, x, y);
            else
                blocks.emplace_back("B_" + std::to_string(row) + "_" + std::to_string(col),
                                    colours[(row * 5 + col * 3) % 6], std::vector<std::string>{}, x, y);
        }
    }
    writeTutorialStages(
        {{StageDef(13, 5, 1, blocks), {"PrimaryText1", "PrimaryText2", "PrimaryText3", "PrimaryText4"}}});
    plain("tips_01_01_13", "[]");

    Stage1* stage = play(13, 0.4);
    ASSERT_NE(guideOf<S13GuideUI>(stage), nullptr);
    // A light sky behind the stage, so that the hole's shape shows.
    engine::Director::getInstance().getRunningScene()->addChild(
        engine::LayerColor::create(engine::Color4B(200, 225, 245, 255)), -100);
    // Far above the top row at y = 360, so this tap advances the guide without touching a block.
    tapAt(engine::Vec2(60, 1000));
    advance(0.8);
    tapAt(engine::Vec2(60, 1000));
    advance(0.9);
    tapBlock(stage, "C_1_12");
    advance(1.4);
    tapBlock(stage, "C_1_9");
    advance(1.4);
    tapAt(engine::Vec2(60, 1000));
    // Long enough for the overlay to appear and finish its opening, so it is not caught half
    // shown.
    advance(1.0);
    ASSERT_EQ(overlaysOf(stage).size(), 1u);
    ASSERT_TRUE(engine::Renderer::getInstance().getFrameBuffer().saveToPNG(
        std::string(folder) + "/tutorial_s13_fixture.png", false));
}

} // namespace
