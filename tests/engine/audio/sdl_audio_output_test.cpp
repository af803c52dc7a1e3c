#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/audio/SdlWav.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using engine::SdlAudioOutput;

std::string le(uint32_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out += char((value >> (8 * i)) & 0xFF);
    }
    return out;
}

// PCM WAV with the given layout; data is the raw sample bytes.
std::string wav(uint16_t channels, uint32_t rate, uint16_t bits, const std::string& data)
{
    const uint32_t block = channels * bits / 8;
    const std::string fmt = "fmt " + le(16, 4) + le(1, 2) + le(channels, 2) + le(rate, 4) + le(rate * block, 4) +
                            le(block, 2) + le(bits, 2);
    const std::string chunks = fmt + "data" + le(uint32_t(data.size()), 4) + data;
    return "RIFF" + le(uint32_t(4 + chunks.size()), 4) + "WAVE" + chunks;
}

TEST(SdlWavTest, DeviceLayoutPassesThroughUnchanged)
{
    test::TempDir dir;
    std::string data;
    for (int16_t v : {100, -100, 2000, -2000, 32767, -32768}) {
        data += le(uint16_t(v), 2);
    }
    const auto samples = engine::loadWavSamples(dir.write("s.wav", wav(2, SdlAudioOutput::RATE, 16, data)),
                                                SdlAudioOutput::RATE);
    ASSERT_TRUE(samples);
    EXPECT_EQ(*samples, (std::vector<int16_t>{100, -100, 2000, -2000, 32767, -32768}));
}

TEST(SdlWavTest, OtherLayoutsBecomeStereoAtTheDeviceRate)
{
    test::TempDir dir;
    // 0.1 s of 8-bit mono at half the rate, a constant level of 0xC0 (half way up).
    const auto samples = engine::loadWavSamples(dir.write("m.wav", wav(1, SdlAudioOutput::RATE / 2, 8,
                                                                       std::string(2205, '\xC0'))),
                                                SdlAudioOutput::RATE);
    ASSERT_TRUE(samples);
    const std::size_t frames = samples->size() / 2;
    EXPECT_NEAR(double(frames), 4410, 64);
    // Away from the edges the resampled level holds, the same on both channels.
    EXPECT_NEAR((*samples)[frames], 16384, 400);
    EXPECT_EQ((*samples)[frames], (*samples)[frames + 1]);
}

TEST(SdlWavTest, MissingOrForeignFilesGiveNothing)
{
    engine::setLogEnabled(false);
    test::TempDir dir;
    EXPECT_FALSE(engine::loadWavSamples(dir.path() + "none.wav", SdlAudioOutput::RATE));
    EXPECT_FALSE(engine::loadWavSamples(dir.write("x.wav", "RIFF....WAVEjunk"), SdlAudioOutput::RATE));
}

// The engine keeps working whether or not a device opens: without one the output is silent.
TEST(SdlAudioOutputTest, DrivesADeviceOrStaysSilentWithoutOne)
{
    engine::setLogEnabled(false);
    test::TempDir dir;
    dir.write("sound/beep.wav", wav(1, 22050, 16, std::string(4410, '\x10')));
    engine::FileSystem::getInstance().setResourceRoot(dir.path());
    engine::FileSystem::getInstance().setSearchPaths({"sound"});
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();

    for (const char* driver : {"dummy", "no-such-driver"}) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        SdlAudioOutput output;
        const bool opened = output.open();
        EXPECT_EQ(opened, std::string(driver) == "dummy") << driver;
        EXPECT_EQ(output.isOpen(), opened);
        audio.setOutput(&output);
        const int music = audio.play("beep.wav", true, 0.5f);
        const int effect = audio.play("beep.wav");
        EXPECT_GE(music, 0);
        audio.pause(music);
        audio.setVolume(effect, 0.2f);
        audio.resume(music);
        audio.setLoop(music, false);
        audio.stopAll();
        audio.setOutput(nullptr);
        output.close();
        EXPECT_FALSE(output.isOpen());
    }
}

} // namespace
