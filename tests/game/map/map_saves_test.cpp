/*
 * Counts how often the progress file is replaced while the map opens, reveals a stage or unlocks a
 * branch. A rename hook bumps one shared counter, which writesOf clears and reads around a step,
 * and mostWritesInAFrame applies that to single ticks. The tests then expect one write or none.
 */
#include "engine/platform/BackgroundFileWriter.h"
#include "tests/game/map/MapWorld.h"

#include <atomic>

namespace {

using maptest::MapWorld;

// Each step of the map saves the progress at most once, and only when it changes.
class MapSavesTest : public MapWorld {
protected:
    void SetUp() override
    {
        MapWorld::SetUp();
        const std::string progress = engine::FileSystem::getInstance().getWritablePath() + "dynamic_data";
        engine::FileSystem::getInstance().setBeforeRenameHook(
            [this, progress](const std::string& target) { m_writes += target == progress; });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it is removed before the fixture goes away.
        engine::FileSystem::getInstance().setBeforeRenameHook(nullptr);
        MapWorld::TearDown();
    }
    // The writes of the progress file that a step made.
    int writesOf(const std::function<void()>& step)
    {
        // Waits out writes queued earlier, so that they are not counted for this step.
        engine::BackgroundFileWriter::getInstance().wait();
        m_writes = 0;
        step();
        engine::BackgroundFileWriter::getInstance().wait();
        return m_writes;
    }
    // The most writes any one frame made over that many seconds.
    int mostWritesInAFrame(double seconds)
    {
        // A maximum, not a sum: two frames with one write each give 1. 3.5 seconds run 210 frames.
        int most = 0;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame)
            most = std::max(most, writesOf([this] { tick(); }));
        return most;
    }

    std::atomic<int> m_writes{0};
};

TEST_F(MapSavesTest, EnteringTheMapAndTheRevealSaveOnceAStep)
{
    playedUpTo(6);
    firstWin(6);
    EXPECT_EQ(writesOf([this] { openMap(); }), 1) << "the entry acknowledges the win in one write";
    EXPECT_EQ(mostWritesInAFrame(5), 1);
    ASSERT_EQ(save()->getLastStageSid(), 7) << "the reveal ran";
    EXPECT_TRUE(map()->isCanTouch());

    EXPECT_EQ(writesOf([this] { openMap(); }), 0) << "a second entry changes nothing";
    EXPECT_EQ(mostWritesInAFrame(3), 0);
}

TEST_F(MapSavesTest, ABranchUnlockSavesOnce)
{
    playedUpTo(15);
    complete({15});
    unlock({26});
    save()->setLastStageSid(26);
    openMap();
    // Run only for its 120 frames, so that the entry's own writes stay out of the unlock's count.
    mostWritesInAFrame(2);
    EXPECT_EQ(writesOf([] { map()->doForksUnclokNext(15, 16); }), 1);
    EXPECT_EQ(mostWritesInAFrame(3.5), 1);
    EXPECT_EQ(save()->getLastStageSid(), 16);
}

} // namespace
