#include "engine/audio/AudioEngine.h"
#include "engine/audio/WavDuration.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"

#include "tests/support/CallRecording.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using engine::AudioEngine;
using engine::AudioState;
using engine::Clock;

// Lowest byte first, as RIFF stores numbers, whatever the host's byte order: 500 is 0x1F4 and
// gives F4 01 00 00. The braces build the string from single chars, so zero bytes are kept.
std::string le32(uint32_t v)
{
    return {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
}

std::string le16(uint16_t v)
{
    return {char(v & 0xFF), char((v >> 8) & 0xFF)};
}

std::string fmtChunk(uint32_t byteRate)
{
    // PCM, mono, 8-bit: block align 1, so byteRate is also the sample rate.
    return "fmt " + le32(16) + le16(1) + le16(1) + le32(byteRate) + le32(byteRate) + le16(1) + le16(8);
}

std::string riff(const std::string& chunks)
{
    // The size counts what comes after it: the 4 bytes of WAVE and the chunks. No padding is added
    // here, so a caller with an odd-sized chunk writes the pad byte itself.
    return "RIFF" + le32(uint32_t(4 + chunks.size())) + "WAVE" + chunks;
}

// byteRate bytes a second; dataBytes of silence.
std::string wav(uint32_t byteRate, uint32_t dataBytes)
{
    // 0x80 is the middle of the unsigned 8-bit range, which is why it is silence and 0 is not.
    return riff(fmtChunk(byteRate) + "data" + le32(dataBytes) + std::string(dataBytes, '\x80'));
}

TEST(WavDuration, DataSizeOverByteRate)
{
    test::TempDir dir;
    const std::pair<std::string, double> cases[] = {
        {wav(8000, 8000), 1.0},
        {wav(8000, 2000), 0.25},
        {wav(8000, 0), 0.0},
        // An odd-sized chunk before the data is padded to an even size.
        {riff(fmtChunk(1000) + "LIST" + le32(3) + "abc" + std::string(1, '\0') + "data" + le32(500) +
              std::string(500, '\0')),
         0.5},
        // A data size larger than the file counts only the bytes present.
        {riff(fmtChunk(1000) + "data" + le32(0xFFFFFFFFu) + std::string(250, '\0')), 0.25},
        {riff("data" + le32(100) + std::string(100, '\0') + fmtChunk(100)), 0.0}, // data before format
        {riff("fmt " + le32(4) + "abcd"), 0.0},                                   // short format chunk
        {riff(fmtChunk(0) + "data" + le32(4) + "abcd"), 0.0},                     // zero byte rate
        {"ID3\x03 not a wave at all", 0.0},
        {"RIFF", 0.0},
        {"", 0.0},
    };
    int n = 0;
    for (const auto& [bytes, seconds] : cases) {
        const std::string path = dir.write("case" + std::to_string(n++) + ".wav", bytes);
        EXPECT_DOUBLE_EQ(engine::wavDurationSeconds(path), seconds) << "case " << n - 1;
    }
    EXPECT_EQ(engine::wavDurationSeconds(dir.path() + "missing.wav"), 0.0);
}

class RecordingOutput : public engine::AudioOutput {
public:
    void start(int id, const std::string& path, bool loop, float volume) override
    {
        log.push_back("start " + std::to_string(id) + " " + path + (loop ? " loop " : " once ") +
                      std::to_string(volume));
    }
    void stop(int id) override { log.push_back("stop " + std::to_string(id)); }
    void pause(int id) override { log.push_back("pause " + std::to_string(id)); }
    void resume(int id) override { log.push_back("resume " + std::to_string(id)); }
    void setVolume(int id, float volume) override
    {
        log.push_back("volume " + std::to_string(id) + " " + std::to_string(volume));
    }
    void setLoop(int id, bool loop) override { log.push_back("loop " + std::to_string(id) + (loop ? " on" : " off")); }
    std::vector<std::string> log;
};

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write("res/sound/one_second.wav", wav(8000, 8000));
        dir.write("res/sound/half.wav", wav(8000, 4000));
        // Not a RIFF file, so no duration can be read from it.
        dir.write("res/sound/click.mp3", "ID3 compressed");
        engine::FileSystem::getInstance().setResourceRoot(dir.path() + "res");
        // Relative to the resource root: playing half.wav finds res/sound/half.wav.
        engine::FileSystem::getInstance().setSearchPaths({"sound"});
        clock.setManual(1000);
    }

    // Moves the clock and nothing else. The engine gets no update call, so its state has to follow
    // from the time alone.
    void tick(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            clock.advance(1.0 / 60.0);
        }
    }

    test::CallRecording recording;
    test::TempDir dir;
    Clock& clock = Clock::getInstance();
    AudioEngine& audio = AudioEngine::getInstance();
};

// A runner never switches recording on, so its log stays empty however long it plays.
TEST(AudioEngineRecording, CallsAreKeptOnlyWhileRecordingIsOn)
{
    AudioEngine& audio = AudioEngine::getInstance();
    EXPECT_FALSE(audio.isRecording());
    audio.play("nothing.wav");
    audio.stopAll();
    EXPECT_TRUE(audio.calls().empty());
    {
        const test::CallRecording recording;
        audio.play("nothing.wav");
        audio.stopAll();
    }
    EXPECT_FALSE(audio.isRecording());
    audio.pauseAll();
    ASSERT_EQ(audio.calls().size(), 2u);
    EXPECT_EQ(audio.calls()[0].op, "play");
    EXPECT_EQ(audio.calls()[1].op, "stopAll");
}

TEST_F(AudioEngineTest, PlayGivesFreshIdsOrMinusOneForUnresolvedPaths)
{
    EXPECT_EQ(audio.play("nothing.wav", false, 1), AudioEngine::INVALID_ID);
    EXPECT_EQ(audio.play("", false, 1), AudioEngine::INVALID_ID);
    const int first = audio.play("one_second.wav", false, 0.5f);
    const int second = audio.play("one_second.wav", true, 2.0f);
    // The two failed plays used up no id, so numbering starts at 0 here. This needs an engine that
    // has not played anything before.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(audio.getVolume(first), 0.5f);
    EXPECT_FLOAT_EQ(audio.getVolume(second), 1.0f); // clamped
    EXPECT_TRUE(audio.isLoop(second));
    EXPECT_EQ(audio.getState(first), AudioState::Playing);
    // Ids that were never given out read the same as sounds that have ended.
    EXPECT_EQ(audio.getState(AudioEngine::INVALID_ID), AudioState::Stopped);
    EXPECT_EQ(audio.getState(99), AudioState::Stopped);

    // Failed plays are logged too, with the path as it was asked for and INVALID_ID.
    ASSERT_EQ(audio.calls().size(), 4u);
    EXPECT_EQ(audio.calls()[0].op, "play");
    EXPECT_EQ(audio.calls()[0].id, AudioEngine::INVALID_ID);
    EXPECT_EQ(audio.calls()[0].path, "nothing.wav");
    EXPECT_EQ(audio.calls()[3].id, second);
    EXPECT_TRUE(audio.calls()[3].loop);
}

TEST_F(AudioEngineTest, SoundEndsAfterItsWavDurationNotCountingPauses)
{
    const int id = audio.play("one_second.wav", false, 1);
    // 58 ticks and the one after the pause make 0.983 s of play, and two more make 1.017 s; the 10
    // s of pause count for nothing. No check falls on tick 60 itself, where summed sixtieths can
    // round to either side of 1 s.
    tick(58);
    EXPECT_EQ(audio.getState(id), AudioState::Playing);
    audio.pause(id);
    tick(600);
    EXPECT_EQ(audio.getState(id), AudioState::Paused);
    audio.resume(id);
    tick(1);
    EXPECT_EQ(audio.getState(id), AudioState::Playing) << "a tick short of one second of play";
    tick(2);
    EXPECT_EQ(audio.getState(id), AudioState::Stopped);
    audio.resume(id); // an ended sound stays ended
    EXPECT_EQ(audio.getState(id), AudioState::Stopped);
}

TEST_F(AudioEngineTest, NonWavEndsAtOnceUnlessLooping)
{
    // Without a readable duration the sound counts as 0 s long, so it is over before the clock
    // moves. Only the loop keeps the other one going, and once that is off there is no pass left
    // to finish.
    const int once = audio.play("click.mp3", false, 1);
    const int looped = audio.play("click.mp3", true, 1);
    EXPECT_EQ(audio.getState(once), AudioState::Stopped);
    EXPECT_EQ(audio.getState(looped), AudioState::Playing);
    tick(6000);
    EXPECT_EQ(audio.getState(looped), AudioState::Playing);
    audio.setLoop(looped, false);
    EXPECT_EQ(audio.getState(looped), AudioState::Stopped);
}

TEST_F(AudioEngineTest, LoopTurnedOffEndsWithTheCurrentPass)
{
    const int id = audio.play("half.wav", true, 1); // 0.5 s a pass
    tick(40);                                       // 0.667 s: in the second pass
    // The pass under way is kept: the end moves to the next multiple of 0.5 s, which is 1.0 s, not
    // to now.
    audio.setLoop(id, false);
    EXPECT_FALSE(audio.isLoop(id));
    tick(19); // 0.983 s
    EXPECT_EQ(audio.getState(id), AudioState::Playing);
    tick(2); // 1.017 s
    EXPECT_EQ(audio.getState(id), AudioState::Stopped);
}

TEST_F(AudioEngineTest, PauseResumeAndStopAll)
{
    const int a = audio.play("one_second.wav", true, 1);
    const int b = audio.play("one_second.wav", true, 1);
    audio.pause(a);
    audio.pauseAll();
    EXPECT_EQ(audio.getState(a), AudioState::Paused);
    EXPECT_EQ(audio.getState(b), AudioState::Paused);
    audio.resumeAll();
    EXPECT_EQ(audio.getState(a), AudioState::Playing);
    EXPECT_EQ(audio.getState(b), AudioState::Playing);
    audio.stop(a);
    EXPECT_EQ(audio.getState(a), AudioState::Stopped);
    EXPECT_EQ(audio.getState(b), AudioState::Playing);
    audio.stop(a); // twice, and ids that never played, are harmless
    audio.stop(-1);
    audio.pause(42);
    audio.stopAll();
    EXPECT_EQ(audio.getState(b), AudioState::Stopped);
    audio.setVolume(b, 0.3f); // on an ended sound: recorded, no effect
    EXPECT_EQ(audio.getVolume(b), 0.0f);
    EXPECT_EQ(audio.calls().back().op, "setVolume");
}

TEST_F(AudioEngineTest, PreloadAndUncacheWorkOnResolvedPaths)
{
    EXPECT_FALSE(audio.isCached("one_second.wav"));
    audio.preload("one_second.wav");
    audio.preload("half.wav");
    audio.preload("missing.wav");
    EXPECT_TRUE(audio.isCached("one_second.wav"));
    EXPECT_FALSE(audio.isCached("missing.wav"));
    EXPECT_DOUBLE_EQ(audio.getDuration("one_second.wav"), 1.0);
    audio.uncache("one_second.wav");
    EXPECT_FALSE(audio.isCached("one_second.wav"));
    EXPECT_TRUE(audio.isCached("half.wav"));
    audio.uncacheAll();
    EXPECT_FALSE(audio.isCached("half.wav"));
    EXPECT_EQ(audio.getDuration("missing.wav"), 0.0);
    std::vector<std::string> ops;
    for (const auto& call : audio.calls()) {
        ops.push_back(call.op + ":" + call.path);
    }
    // Paths are logged as asked for, and the preload that found no file is logged as well.
    // isCached and getDuration leave no entry.
    EXPECT_EQ(ops, (std::vector<std::string>{"preload:one_second.wav", "preload:half.wav", "preload:missing.wav",
                                             "uncache:one_second.wav", "uncacheAll:"}));
}

TEST_F(AudioEngineTest, OutputHearsWhatChangesASound)
{
    RecordingOutput output;
    audio.setOutput(&output);
    const int id = audio.play("one_second.wav", true, 0.5f);
    audio.pause(id);
    audio.pause(id); // already paused: nothing new
    audio.resume(id);
    audio.setVolume(id, 0.25f);
    audio.setLoop(id, false);
    audio.stop(id);
    audio.play("missing.wav", false, 1);
    // The engine is a singleton and outlives the local output, so it must let go of the pointer
    // before the test returns.
    audio.setOutput(nullptr);
    // The output is given the resolved path, so it can open the file without searching. The play
    // that found no file never reaches it.
    const std::string full = dir.path() + "res/sound/one_second.wav";
    EXPECT_EQ(output.log, (std::vector<std::string>{"start 0 " + full + " loop 0.500000", "pause 0", "resume 0",
                                                    "volume 0 0.250000", "loop 0 off", "stop 0"}));
}

} // namespace
