/*
 * Drives the SoundMgr singleton and checks it from three sides: the ids and switches it returns,
 * the calls the audio engine logged, and the settings that survive a reload. Each test first
 * settles sound.csv and any stored switch, then calls getInstance(), because building the manager
 * preloads the listed files. Effects pass through a per-file interval gate driven by advanceMs(),
 * while music goes through a single current id. Tests that compare call lists after the build
 * clear the log first, so the preloads do not show up in them.
 */
#include "game/resources/SoundMgr.h"

#include "engine/platform/Vibrator.h"
#include "tests/game/resources/sound_fixture.h"

namespace {

class SoundMgrTest : public SoundFixture {
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        // star.mp3 is listed twice on purpose, with 500 and then 100, and the other tests take
        // their numbers from these rows: 200 ms for drop.mp3, 100 ms for star.mp3.
        writeTable("sound.csv",
                   {"ID,IsMusic,Interval", "star.mp3,0,500", "drop.mp3,0,200", "bgm_map.mp3,1,0", "star.mp3,0,100"});
    }
};

// Four rows give three preloads: the two star.mp3 rows collapse into one entry, and the order is
// by name rather than by row.
TEST_F(SoundMgrTest, BuildingPreloadsEveryListedFileInKeyOrder)
{
    SoundMgr::getInstance();
    EXPECT_EQ(paths("preload"), (std::vector<std::string>{"bgm_map.mp3", "drop.mp3", "star.mp3"}));
    EXPECT_TRUE(audio.isCached("drop.mp3"));
}

TEST_F(SoundMgrTest, EffectGateHoldsBackStartsWithinTheInterval)
{
    // At several time bases, including one far out where milliseconds no longer fit a float.
    for (double base : {0.0, 1.0e7}) {
        SCOPED_TRACE(base);
        SoundMgr* sounds = SoundMgr::getInstance();
        // The second pass stands past 10,000,000 s, which is 1e10 ms. Neighbouring floats are 1024
        // apart there, so a gate keeping float milliseconds could not tell 199 ms from 200 ms.
        advanceMs(base * 1000.0);
        const int first = sounds->playEffect("drop.mp3", false);
        EXPECT_GE(first, 0);
        advanceMs(150);
        // The steps add up to 150, 199 and 200 ms after the first start, and the limit is
        // inclusive: 199 is refused, 200 is let through. If a refused start were recorded, the
        // attempt at 199 would move the gate and the one at 200 would fail.
        EXPECT_EQ(sounds->playEffect("drop.mp3", false), -1);
        advanceMs(49);
        EXPECT_EQ(sounds->playEffect("drop.mp3", false), -1) << "199 ms after the start";
        advanceMs(1);
        const int second = sounds->playEffect("drop.mp3", false);
        EXPECT_GE(second, 0) << "200 ms after the start";
        EXPECT_NE(second, first);
        EXPECT_EQ(sounds->playEffect("drop.mp3", false), -1) << "the dropped starts did not count";

        // The stop names the file as well as the id, since the gate is kept per file. No time
        // passes before the next start, so only a cleared gate can let it through.
        sounds->stopEffect(second, "drop.mp3");
        EXPECT_GE(sounds->playEffect("drop.mp3", false), 0) << "a stop lets the file start at once";
        advanceMs(1000);
    }
}

TEST_F(SoundMgrTest, LaterRowOfTheSameFileWinsAndUnlistedFilesHaveNoInterval)
{
    SoundMgr* sounds = SoundMgr::getInstance();
    EXPECT_GE(sounds->playEffect("star.mp3", false), 0);
    advanceMs(100);
    EXPECT_GE(sounds->playEffect("star.mp3", false), 0); // 100, not 500

    // Five starts at one clock reading all succeed, as click.mp3 has no row and so no interval.
    for (int i = 0; i < 5; ++i)
        EXPECT_GE(sounds->playEffect("click.mp3", false), 0) << i;
    EXPECT_EQ(sounds->playEffect("missing.mp3", false), -1); // the engine cannot play it
}

TEST_F(SoundMgrTest, WallClockSetBackDoesNotSilenceASound)
{
    SoundMgr* sounds = SoundMgr::getInstance();
    EXPECT_GE(sounds->playEffect("drop.mp3", false), 0);
    // Only the wall clock moves back here. A gate that subtracted wall times would see a negative
    // elapsed time, below 200 ms, and refuse drop.mp3 until the clock had caught up.
    clock.setWallSeconds(1700000000.0 - 3 * 3600);
    advanceMs(200);
    EXPECT_GE(sounds->playEffect("drop.mp3", false), 0);
}

TEST_F(SoundMgrTest, SoundSwitchOffGivesMinusOneAndLeavesTheLastStart)
{
    SoundMgr* sounds = SoundMgr::getInstance();
    EXPECT_TRUE(sounds->isSoundOn());
    EXPECT_GE(sounds->playEffect("drop.mp3", false), 0);
    advanceMs(200);
    sounds->soundSwitch();
    EXPECT_FALSE(sounds->isSoundOn());
    // The log must not grow: with the sound off, the start is refused before it reaches the
    // engine.
    const std::size_t callsBefore = audio.calls().size();
    EXPECT_EQ(sounds->playEffect("drop.mp3", false), -1);
    EXPECT_EQ(audio.calls().size(), callsBefore);
    sounds->soundSwitch();
    EXPECT_GE(sounds->playEffect("drop.mp3", false), 0) << "the refused start did not reset the gate";

    settings.reload(); // each flip was flushed
    // The fallback is the opposite of the expected value, so a switch that was never stored fails
    // this check too.
    EXPECT_TRUE(settings.getBool(SoundMgr::IS_SOUND_ON, false));
}

TEST_F(SoundMgrTest, StoredSwitchesDefaultToOnAndAreReadAtEachCall)
{
    // The switch is written straight to the settings, once before the manager is built and once
    // after, so a value cached inside the manager would show as a wrong answer in one of the two
    // starts.
    settings.setBool(SoundMgr::IS_SOUND_ON, false);
    SoundMgr* sounds = SoundMgr::getInstance();
    EXPECT_EQ(sounds->playEffect("click.mp3", false), -1);
    settings.setBool(SoundMgr::IS_SOUND_ON, true);
    EXPECT_GE(sounds->playEffect("click.mp3", false), 0);
    // This test stores neither of these two switches, so the answers are the defaults.
    EXPECT_TRUE(sounds->isMusicOn());
    EXPECT_TRUE(sounds->isVibrationOn());
}

TEST_F(SoundMgrTest, StopEffectTurnsTheLoopOffThenStops)
{
    SoundMgr* sounds = SoundMgr::getInstance();
    const int id = sounds->playEffect("click.mp3", true);
    audio.clearCalls();
    // An id of -1 is what a refused start returns, so callers may pass it on: no engine call
    // follows, even with a file named.
    sounds->stopEffect(-1, "click.mp3");
    EXPECT_TRUE(audio.calls().empty());
    sounds->stopEffect(id, "");
    // The comparison covers the order too: the loop flag goes off before the stop.
    EXPECT_EQ(ops(),
              (std::vector<std::string>{"setLoop " + std::to_string(id) + " off", "stop " + std::to_string(id)}));
    EXPECT_EQ(audio.getState(id), engine::AudioState::Stopped);
}

TEST_F(SoundMgrTest, PassThroughCallsIgnoreTheInvalidId)
{
    SoundMgr* sounds = SoundMgr::getInstance();
    const int id = sounds->playEffect("click.mp3", true);
    audio.clearCalls();
    // Each call is made once with -1 and once with the real id, yet the expected list holds one
    // entry of each kind, which shows that the -1 calls were dropped. The -1 in the last three
    // entries is how the engine logs calls that concern no single sound.
    for (int target : {-1, id}) {
        sounds->pauseEffect(target);
        sounds->resumeEffect(target);
        sounds->setVolume(target, 0.5f);
    }
    sounds->pauseAll();
    sounds->resumeAll();
    sounds->unloadAll();
    const std::string n = std::to_string(id);
    EXPECT_EQ(ops(), (std::vector<std::string>{"pause " + n, "resume " + n, "setVolume " + n, "pauseAll -1",
                                               "resumeAll -1", "uncacheAll -1"}));
    EXPECT_FLOAT_EQ(audio.getVolume(id), 0.5f);
}

TEST_F(SoundMgrTest, MusicKeepsOneCurrentTrack)
{
    SoundMgr* sounds = SoundMgr::getInstance();
    EXPECT_EQ(sounds->getMusicID(), -1);
    const int map = sounds->playMusic("bgm_map.mp3", true);
    EXPECT_GE(map, 0);
    EXPECT_TRUE(audio.isLoop(map));
    EXPECT_EQ(sounds->getMusicID(), map);

    const int game = sounds->playMusic("bgm_game.mp3", true);
    EXPECT_EQ(audio.getState(map), engine::AudioState::Stopped);
    EXPECT_EQ(sounds->getMusicID(), game);

    // Passing true above stopped the track before it; passing false here leaves that track playing
    // while the current id moves on. From then on getMusicID() no longer leads to the older track.
    const int other = sounds->playMusic("bgm_map.mp3", false); // the old track goes on
    EXPECT_EQ(audio.getState(game), engine::AudioState::Playing);
    EXPECT_EQ(sounds->getMusicID(), other);

    // Nothing can be started here, but the current track is still stopped and its id cleared.
    EXPECT_EQ(sounds->playMusic("", true), -1);
    EXPECT_EQ(audio.getState(other), engine::AudioState::Stopped);
    EXPECT_EQ(sounds->getMusicID(), -1);

    const int last = sounds->playMusic("bgm_game.mp3", true);
    sounds->stopMusic();
    EXPECT_EQ(audio.getState(last), engine::AudioState::Stopped);
    EXPECT_EQ(sounds->getMusicID(), -1);
}

TEST_F(SoundMgrTest, MusicSwitchedOffRefusesMusicAndKeepsTheCurrentId)
{
    SoundMgr* sounds = SoundMgr::getInstance();
    const int map = sounds->playMusic("bgm_map.mp3", true);
    // Written to the settings directly, because musicSwitch() would also stop the track. The
    // refusal has to come before the current track is touched: both its id and its playing state
    // are kept.
    settings.setBool(SoundMgr::IS_MUSIC_ON, false);
    EXPECT_EQ(sounds->playMusic("bgm_game.mp3", true), -1);
    EXPECT_EQ(sounds->getMusicID(), map);
    EXPECT_EQ(audio.getState(map), engine::AudioState::Playing);
}

TEST_F(SoundMgrTest, MusicSwitchStopsTheTrackOrStartsTheGivenOne)
{
    SoundMgr* sounds = SoundMgr::getInstance();
    const int game = sounds->playMusic("bgm_game.mp3", true);
    sounds->musicSwitch("bgm_map.mp3"); // off
    EXPECT_FALSE(sounds->isMusicOn());
    EXPECT_EQ(audio.getState(game), engine::AudioState::Stopped);
    EXPECT_EQ(sounds->getMusicID(), -1);

    // play() does not look at the music switch, so it starts a sound even now that music is off.
    const int stray = sounds->play("bgm_game.mp3", true); // bypasses the switch
    EXPECT_GE(stray, 0);
    sounds->musicSwitch("bgm_map.mp3"); // on
    EXPECT_TRUE(sounds->isMusicOn());
    const int map = sounds->getMusicID();
    // Fatal on failure, because the next check needs a valid id.
    ASSERT_GE(map, 0);
    EXPECT_TRUE(audio.isLoop(map));
    EXPECT_EQ(audio.calls().back().path, "bgm_map.mp3");

    // Makes another track current, so that the off and on flips below can show which one is
    // stopped and which one started.
    const int again = sounds->playMusic("bgm_game.mp3", false);
    sounds->musicSwitch("bgm_map.mp3"); // off
    sounds->musicSwitch("bgm_map.mp3"); // on: the other track was stopped first
    EXPECT_EQ(audio.getState(again), engine::AudioState::Stopped);
    EXPECT_NE(sounds->getMusicID(), again);

    sounds->musicSwitch("bgm_map.mp3"); // off
    sounds->musicSwitch("");            // on, with no track
    EXPECT_EQ(sounds->getMusicID(), -1);

    settings.reload();
    // Six flips in all, starting from on, so the stored value ends as on.
    EXPECT_TRUE(settings.getBool(SoundMgr::IS_MUSIC_ON, false));
}

TEST_F(SoundMgrTest, EmptyPathIsNeitherPreloadedNorStarted)
{
    // Replaces the fixture's table before the manager is built; the single row has an interval but
    // no file name.
    writeTable("sound.csv", {"ID,IsMusic,Interval", ",0,300"});
    SoundMgr* sounds = SoundMgr::getInstance();
    EXPECT_TRUE(paths("preload").empty());
    audio.clearCalls();
    EXPECT_EQ(sounds->playEffect("", false), -1);
    EXPECT_TRUE(audio.calls().empty());
}

TEST_F(SoundMgrTest, PreloadMakesAnEntryAndPreloadAudioDoesNot)
{
    SoundMgr* sounds = SoundMgr::getInstance();
    audio.clearCalls();
    sounds->preload("click.mp3");
    sounds->preload("");
    sounds->preloadAudio("star.mp3");
    sounds->preloadAll();
    // The first two entries are the direct calls, with the empty path skipped. The last four are
    // preloadAll() in name order: click.mp3 is among them because preload() gave it an entry, and
    // star.mp3 appears once, from its table rows.
    EXPECT_EQ(paths("preload"),
              (std::vector<std::string>{"click.mp3", "star.mp3", "bgm_map.mp3", "click.mp3", "drop.mp3", "star.mp3"}));
}

TEST_F(SoundMgrTest, VibrationFollowsItsSwitch)
{
    SoundMgr* sounds = SoundMgr::getInstance();
    sounds->deviceVibrated();
    sounds->vibrationSwitch();
    EXPECT_FALSE(sounds->isVibrationOn());
    sounds->deviceVibrated();
    // Two calls, one request: the second came after the switch went off.
    EXPECT_EQ(engine::vibrationRequests(), (std::vector<float>{0.5f}));
    settings.reload();
    EXPECT_FALSE(settings.getBool(SoundMgr::IS_VIBRATION_ON, true));
}

TEST_F(SoundMgrTest, MissingTableLeavesOnlyTheSwitch)
{
    // SetUp wrote the table, so it has to go before the manager is built.
    std::remove((dir.path() + "res/data/sound.csv").c_str());
    SoundMgr* sounds = SoundMgr::getInstance();
    EXPECT_TRUE(paths("preload").empty());
    EXPECT_GE(sounds->playEffect("drop.mp3", false), 0);
    // Both starts fall on the same clock reading; with no table the 200 ms interval of drop.mp3
    // does not exist.
    EXPECT_GE(sounds->playEffect("drop.mp3", false), 0);
}

} // namespace
