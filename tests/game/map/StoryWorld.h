#pragma once

#include "game/data/DataMgr.h"
#include "game/map/ForksChoiceUI.h"
#include "game/map/LoadingUI.h"
#include "game/map/StoryOverUI.h"
#include "game/map/StoryUI.h"
#include "game/stage/Stage1.h"
#include "tests/game/map/MapWorld.h"
#include "tests/support/Play.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace maptest {

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float MAP_OPEN_SCREEN_DELAY = 0.8f;

// The map of the sample pack with the screens over it that lead into a stage, and the end of a
// story over a won ending, all on the clock of the test.
class StoryWorld : public MapWorld {
protected:
    static constexpr double TICK = 1.0 / 60;

    // Ticks (pictures decoded as they go) until ready() or the time is up.
    template <class Ready>
    bool waitFor(Ready ready, double seconds)
    {
        return play::waitFor(ready, seconds);
    }
    static bool mapRunning() { return play::settledScene() && map(); }
    static Stage1* stage() { return play::stage(); }
    static LoadingUI* loading() { return play::loading(); }

    // The map open and touchable, its opening over.
    SelectLayer* openReady()
    {
        openMap();
        EXPECT_TRUE(waitFor([] { return map()->isCanTouch() && map()->m_selectBTsUI->isShown(); }, 6))
            << "the map never settled";
        return map();
    }
    // Brings a button into view, as the player's scrolling would, and taps it.
    void tapOnMap(engine::Button* b)
    {
        ASSERT_NE(b, nullptr);
        map()->scrollToBT(b, 0, 0.5f);
        tick();
        tapButton(b);
    }
    // A tap on the page's own button (at any depth).
    static void tapOn(engine::Node* page, const std::string& name)
    {
        engine::Node* b = UIHelper::getChild(page, name);
        ASSERT_NE(b, nullptr) << name;
        test::TouchDriver::tapNode(b);
    }
    // The page the map opens 0.8 s after a tap, in full view.
    template <class Page>
    Page* pageAfterTap()
    {
        advance(MAP_OPEN_SCREEN_DELAY + 2 * TICK);
        Page* page = overlay<Page>();
        EXPECT_NE(page, nullptr);
        advance(0.4);
        return page;
    }

    static void spendHeartsDownTo(int hearts)
    {
        while (DataMgr::getInstance()->getHeart() > hearts)
            DataMgr::getInstance()->lostHeart();
    }

    // STORY_SHOTS=<folder> keeps a picture of the frame, to look at.
    static void storyShot(const std::string& name)
    {
        if (const char* folder = std::getenv("STORY_SHOTS"))
            engine::Renderer::getInstance().getFrameBuffer().saveToPNG(std::string(folder) + "/" + name + ".png",
                                                                       false);
    }
};

} // namespace maptest
