/*
 * Checks sound lookups by id and by event name against small CSV tables, reading the results from
 * the audio engine's call log and player states. Each test gets fresh tables from the fixture,
 * then builds the sound managers, which must come second because they read the tables on first
 * use. From there an id or event leads to a file, and the start goes through the shared sound
 * manager, which can refuse it. A refused or unknown sound gives -1.
 */
#include "game/resources/GameSound.h"
#include "game/resources/SoundMgr.h"

#include "tests/game/resources/sound_fixture.h"

namespace {

class GameSoundTest : public SoundFixture {
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        // The 200 is drop.mp3's minimum gap in milliseconds between two starts; the gate tests
        // count on it.
        writeTable("sound.csv", {"ID,IsMusic,Interval", "drop.mp3,0,200"});
        // TID_SOUND_CLICK appears twice and the event Drop sits on two rows, so the tests can tell
        // that the first row wins: the id gives click.mp3, not star.mp3, and Drop gives drop.mp3,
        // not star.mp3. TID_SOUND_NOFILE has an id and an event but an empty file.
        writeTable("GameSound.csv",
                   {"ID,File,Event", "TID_SOUND_CLICK,click.mp3,", "TID_SOUND_BLOCK_DOWN,drop.mp3,Drop",
                    "TID_SOUND_CHOOSE_BGM,bgm_map.mp3,", "TID_SOUND_GAME_BGM,bgm_game.mp3,",
                    "TID_SOUND_CLICK,star.mp3,Drop", "TID_SOUND_STAR,star.mp3,Star", "TID_SOUND_NOFILE,,Quiet"});
    }

    // Both managers built, with the sound manager's own preloads out of the call log.
    GameSound* build()
    {
        GameSound* sounds = GameSound::getInstance();
        SoundMgr::getInstance();
        // Clearing has to follow both getInstance calls, or the preloads made while building would
        // be counted as the test's own.
        audio.clearCalls();
        return sounds;
    }
};

TEST_F(GameSoundTest, PlayEffectPreloadsThenPlaysTheFirstEntry)
{
    GameSound* sounds = build();
    const int id = sounds->playEffect("TID_SOUND_CLICK", false);
    EXPECT_GE(id, 0);
    EXPECT_EQ(paths("preload"), (std::vector<std::string>{"click.mp3"}));
    EXPECT_EQ(paths("play"), (std::vector<std::string>{"click.mp3"}));
    EXPECT_FALSE(audio.isLoop(id));
    EXPECT_TRUE(audio.isLoop(sounds->playEffect("TID_SOUND_CLICK", true)));
    EXPECT_EQ(sounds->playEffect("TID_UNKNOWN", false), -1);
    EXPECT_EQ(sounds->playEffect("TID_SOUND_NOFILE", false), -1);
    // Two plays, the single one and the looped one: the unknown id and the row without a file
    // never reached the engine.
    EXPECT_EQ(paths("play").size(), 2u);
}

TEST_F(GameSoundTest, EffectsGoThroughTheGate)
{
    GameSound* sounds = GameSound::getInstance();
    EXPECT_GE(sounds->playEffect("TID_SOUND_BLOCK_DOWN", false), 0);
    advanceMs(199);
    EXPECT_EQ(sounds->playEffect("TID_SOUND_BLOCK_DOWN", false), -1);
    EXPECT_EQ(sounds->playEventSound("Drop"), -1) << "the event shares the file's gate";
    // 199 + 1 = 200 ms since the first start, so the gate opens. The two refused tries at 199 ms
    // did not restart the interval, or this one would be refused too.
    advanceMs(1);
    EXPECT_GE(sounds->playEventSound("Drop"), 0);
}

TEST_F(GameSoundTest, EventSoundTakesTheFirstMatchingEventWithoutPreload)
{
    GameSound* sounds = build();
    EXPECT_GE(sounds->playEventSound("Star"), 0);
    EXPECT_GE(sounds->playEventSound("Drop"), 0);
    EXPECT_TRUE(paths("preload").empty());
    EXPECT_EQ(paths("play"), (std::vector<std::string>{"star.mp3", "drop.mp3"}));
    // Rows with an empty event would match "": it is refused before any lookup.
    for (const char* name : {"", "Missing", "drop"})
        EXPECT_EQ(sounds->playEventSound(name), -1) << name;
    EXPECT_EQ(sounds->playEventSound(nullptr), -1);
    EXPECT_EQ(paths("play").size(), 2u);
}

TEST_F(GameSoundTest, MusicByIdAndTheSwitch)
{
    GameSound* sounds = GameSound::getInstance();
    SoundMgr* manager = SoundMgr::getInstance();
    const int game = sounds->playMusic("TID_SOUND_GAME_BGM", true);
    EXPECT_GE(game, 0);
    EXPECT_EQ(manager->getMusicID(), game);
    EXPECT_EQ(sounds->playMusic("TID_UNKNOWN", true), -1);
    // A failed lookup leaves the current music in place.
    EXPECT_EQ(manager->getMusicID(), game);

    sounds->musicSwitch("TID_UNKNOWN"); // nothing at all, the switch included
    EXPECT_TRUE(manager->isMusicOn());
    EXPECT_EQ(audio.getState(game), engine::AudioState::Playing);

    sounds->musicSwitch("TID_SOUND_CHOOSE_BGM");
    EXPECT_FALSE(manager->isMusicOn());
    EXPECT_EQ(manager->getMusicID(), -1);
    // The first switch turned the music off and cleared its id; this one turns it on and starts
    // the given track.
    sounds->musicSwitch("TID_SOUND_CHOOSE_BGM");
    EXPECT_TRUE(manager->isMusicOn());
    ASSERT_GE(manager->getMusicID(), 0);
    EXPECT_EQ(audio.calls().back().path, "bgm_map.mp3");
}

TEST_F(GameSoundTest, StopEffectIgnoresTheIdAndKeepsTheGate)
{
    GameSound* sounds = GameSound::getInstance();
    const int id = sounds->playEffect("TID_SOUND_BLOCK_DOWN", true);
    sounds->stopEffect(id, "TID_SOUND_BLOCK_DOWN");
    EXPECT_EQ(audio.getState(id), engine::AudioState::Stopped);
    // The clock has not moved since the start, so 0 of the 200 ms have passed, and stopping did
    // not reset that.
    EXPECT_EQ(sounds->playEffect("TID_SOUND_BLOCK_DOWN", false), -1) << "no file given: the last start stays";
    sounds->stopEffect(-1, "TID_SOUND_BLOCK_DOWN");
}

TEST_F(GameSoundTest, LookupsPreloadAndStopAll)
{
    GameSound* sounds = GameSound::getInstance();
    const GameSound::GameSoundDef* def = sounds->getDef("TID_SOUND_CLICK");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->File, "click.mp3"); // the first of the duplicate ids
    EXPECT_EQ(sounds->getDef("TID_UNKNOWN"), nullptr);

    SoundMgr::getInstance();
    audio.clearCalls();
    sounds->preload("TID_SOUND_STAR");
    sounds->preload("TID_UNKNOWN");
    EXPECT_EQ(paths("preload"), (std::vector<std::string>{"star.mp3"}));

    const int a = sounds->playEffect("TID_SOUND_CLICK", true);
    const int b = sounds->playMusic("TID_SOUND_GAME_BGM", true);
    // Music is stopped along with the effects.
    sounds->stopAllEffect();
    EXPECT_EQ(audio.getState(a), engine::AudioState::Stopped);
    EXPECT_EQ(audio.getState(b), engine::AudioState::Stopped);
}

TEST_F(GameSoundTest, MissingTableFindsNothing)
{
    // Removed after SetUp wrote it and before the first getInstance, so the manager is built
    // without its table.
    std::remove((dir.path() + "res/data/GameSound.csv").c_str());
    GameSound* sounds = GameSound::getInstance();
    EXPECT_EQ(sounds->playEffect("TID_SOUND_CLICK", false), -1);
    EXPECT_EQ(sounds->playMusic("TID_SOUND_GAME_BGM", true), -1);
    EXPECT_EQ(sounds->playEventSound("Drop"), -1);
    EXPECT_EQ(sounds->getDef("TID_SOUND_CLICK"), nullptr);
}

} // namespace
