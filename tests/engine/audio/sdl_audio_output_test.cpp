#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/audio/SdlWav.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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
    const auto samples =
        engine::loadWavSamples(dir.write("s.wav", wav(2, SdlAudioOutput::RATE, 16, data)), SdlAudioOutput::RATE);
    ASSERT_TRUE(samples);
    EXPECT_EQ(*samples, (std::vector<int16_t>{100, -100, 2000, -2000, 32767, -32768}));
}

TEST(SdlWavTest, OtherLayoutsBecomeStereoAtTheDeviceRate)
{
    test::TempDir dir;
    // 0.1 s of 8-bit mono at half the rate, a constant level of 0xC0 (half way up).
    const auto samples = engine::loadWavSamples(
        dir.write("m.wav", wav(1, SdlAudioOutput::RATE / 2, 8, std::string(2205, '\xC0'))), SdlAudioOutput::RATE);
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

// SDL's disk driver writes what the device plays to a file, in the device's layout.
class DiskDevice {
public:
    explicit DiskDevice(const std::string& path) : m_path(path) {}

    // Waits until the newest frames the device has written all hold level on both channels.
    // The device plays on its own thread, so this waits in real time, up to a limit.
    bool waitForLevel(int16_t level) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            const std::vector<int16_t> newest = newestSamples(64 * 2);
            bool held = !newest.empty();
            for (int16_t sample : newest)
                held = held && sample == level;
            if (held)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

private:
    std::vector<int16_t> newestSamples(std::size_t count) const
    {
        std::error_code error;
        const auto size = std::filesystem::file_size(m_path, error);
        const std::size_t frameBytes = sizeof(int16_t) * 2;
        const std::size_t whole = error ? 0 : std::size_t(size) / frameBytes * frameBytes;
        if (whole < count * sizeof(int16_t))
            return {};
        std::vector<int16_t> samples(count);
        std::ifstream in(m_path, std::ios::binary);
        in.seekg(std::streamoff(whole - count * sizeof(int16_t)));
        in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(count * sizeof(int16_t)));
        return in ? samples : std::vector<int16_t>();
    }

    std::string m_path;
};

// Every change reaches the mixer: what the device plays follows each call. A level that
// never shows times the wait out.
TEST(SdlAudioOutputTest, TheDevicePlaysWhatEachCallAsks)
{
    engine::setLogEnabled(false);
    test::TempDir dir;
    // A tenth of a second at one constant level, in the device's own layout.
    std::string data;
    for (int i = 0; i < SdlAudioOutput::RATE / 10 * 2; ++i)
        data += le(uint16_t(8000), 2);
    const std::string sound = dir.write("level.wav", wav(2, SdlAudioOutput::RATE, 16, data));
    const std::string played = dir.path() + "played.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);

    SdlAudioOutput output;
    ASSERT_TRUE(output.open());
    const DiskDevice device(played);
    ASSERT_TRUE(device.waitForLevel(0)) << "silent before any sound";

    output.start(1, sound, true, 0.5f);
    EXPECT_TRUE(device.waitForLevel(4000)) << "started at half volume";
    output.setVolume(1, 0.25f);
    EXPECT_TRUE(device.waitForLevel(2000)) << "volume";
    output.pause(1);
    EXPECT_TRUE(device.waitForLevel(0)) << "paused";
    output.resume(1);
    EXPECT_TRUE(device.waitForLevel(2000)) << "resumed";
    output.setLoop(1, false);
    EXPECT_TRUE(device.waitForLevel(0)) << "ends with its pass once the loop is off";

    output.start(2, sound, true, 1.0f);
    EXPECT_TRUE(device.waitForLevel(8000)) << "started again";
    output.stop(2);
    EXPECT_TRUE(device.waitForLevel(0)) << "stopped";
    output.close();
}

} // namespace
