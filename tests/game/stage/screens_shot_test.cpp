/*
 * Plays real content up to a stage, opens one screen over it and saves the frame buffer as a PNG,
 * three times over. It compares no pixels: the pictures are for a person to look at. SetUp() skips
 * the test without an output folder and fails it without a content pack, and in both cases the
 * body does not run.
 */
#include "engine/platform/FileSystem.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/texture/TextureCache.h"
#include "game/app/SearchPaths.h"
#include "game/map/LoadingUI.h"
#include "game/stage/GameUI.h"
#include "game/stage/Stage1.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Pictures of the colour panel, the pause screen and the fail screen over a stage of the
// sample pack, written to the folder SCREENS_PNG_DIR names.
class ScreensShotTest : public test::AppHarnessTest {
protected:
    void SetUp() override
    {
        const char* dir = std::getenv("SCREENS_PNG_DIR");
        if (!dir)
            GTEST_SKIP() << "set SCREENS_PNG_DIR to write the pictures";
        if (engine::FileSystem::getInstance().fullPathForFilename("csv/Stage01.csv").empty())
            FAIL() << "no content pack under RES_ROOT (\"" << resourceRoot() << "\")";
        m_dir = std::string(dir) + "/";
        engine::Renderer::getInstance().install();
        // As the application sets them.
        engine::FileSystem::getInstance().setSearchPaths(resourceSearchPaths());
    }

    // Through the loading screen to the stage, touchable.
    Stage1* enter(int sid)
    {
        runScene(LoadingUI::createScene(3, sid, false));
        Stage1* stage = nullptr;
        // Up to 1800 frames, 30 s at 60 a second. Waiting for the decoder first keeps slow image
        // loading from using up that count.
        for (int frame = 0; !stage && frame < 30 * 60; ++frame) {
            engine::TextureCache::getInstance().waitUntilDecoded();
            tick();
            engine::Scene* scene = engine::Director::getInstance().getRunningScene();
            for (engine::Node* child : scene ? scene->getChildren() : std::vector<engine::Node*>()) {
                if (auto* found = dynamic_cast<Stage1*>(child))
                    stage = found;
            }
        }
        // The stage is found before it takes touches, so this gives it up to 300 more frames.
        for (int frame = 0; stage && !stage->isCanTouch() && frame < 300; ++frame)
            tick();
        return stage;
    }

    void shoot(const std::string& name, const std::function<void(Stage1*)>& open, double settle)
    {
        Stage1* stage = enter(5);
        // A failed assertion leaves only this function, so the pictures after it are still tried.
        ASSERT_NE(stage, nullptr);
        open(stage);
        advance(settle);
        ASSERT_TRUE(engine::Renderer::getInstance().getFrameBuffer().saveToPNG(m_dir + name, false));
    }

    std::string m_dir;
};

TEST_F(ScreensShotTest, WritesTheThreeScreens)
{
    shoot(
        "colour_panel.png", [](Stage1* stage) { stage->addColorUI(); }, 1.0);
    // The pause screen opens 1 s after the call, which leaves 0.8 s for its entrance.
    shoot(
        "pause_screen.png", [](Stage1* stage) { stage->getGameUI()->doStop(); }, 1.8);
    // The fail screen comes 1 s after the loss, so 2 s remain.
    shoot(
        "fail_screen.png", [](Stage1* stage) { stage->doFail(); }, 3.0);
}

} // namespace
