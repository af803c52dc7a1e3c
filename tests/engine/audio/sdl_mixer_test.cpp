/*
 * Mixes tiny hand-written sounds and compares the result sample by sample, calling the mixer
 * directly with no device behind it. A voice keeps its place between mix calls, so successive
 * calls in a test continue the same sound. Lengths are in frames, each a left and a right sample:
 * 2 frames give 4 values.
 */
#include "engine/audio/SdlMixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::SdlMixer;

// Stereo frames (left, right) made from pairs.
SdlMixer::Samples sound(std::vector<int16_t> samples)
{
    return std::make_shared<const std::vector<int16_t>>(std::move(samples));
}

std::vector<int16_t> mix(SdlMixer& mixer, std::size_t frames)
{
    std::vector<int16_t> out(frames * SdlMixer::CHANNELS, 12345); // stale data must be overwritten
    mixer.mix(out.data(), frames);
    return out;
}

TEST(SdlMixerTest, VoicesAreScaledSummedAndClipped)
{
    SdlMixer mixer;
    mixer.start(1, sound({1000, -1000, 1000, -1000}), true, 1.0f);
    mixer.start(2, sound({30000, -30000, 30000, -30000}), true, 0.5f);
    // 1000 + 30000 * 0.5 is 16000, with the sign turned on the right.
    EXPECT_EQ(mix(mixer, 2), (std::vector<int16_t>{16000, -16000, 16000, -16000}));

    mixer.start(3, sound({30000, -30000}), true, 2.0f); // volume clamps to 1
    // 1000 + 15000 + 30000 is 46000, beyond 16 bits, so it is held at the limit and does not wrap
    // round.
    EXPECT_EQ(mix(mixer, 1), (std::vector<int16_t>{32767, -32768}));

    mixer.setVolume(2, 0);
    mixer.stop(3);
    EXPECT_EQ(mix(mixer, 1), (std::vector<int16_t>{1000, -1000}));
    // A voice at volume 0 is still a voice; only the stopped one is gone.
    EXPECT_EQ(mixer.getVoiceCount(), 2u);
}

TEST(SdlMixerTest, ASoundThatDoesNotLoopEndsWithSilenceAndIsDropped)
{
    SdlMixer mixer;
    mixer.start(7, sound({1, -1, 2, -2, 3, -3}), false, 1.0f);
    EXPECT_EQ(mix(mixer, 2), (std::vector<int16_t>{1, -1, 2, -2}));
    EXPECT_TRUE(mixer.hasVoice(7));
    EXPECT_EQ(mix(mixer, 3), (std::vector<int16_t>{3, -3, 0, 0, 0, 0}));
    EXPECT_FALSE(mixer.hasVoice(7));

    // One that ends on the last frame of a buffer goes with that buffer.
    mixer.start(8, sound({5, -5, 6, -6}), false, 1.0f);
    EXPECT_EQ(mix(mixer, 2), (std::vector<int16_t>{5, -5, 6, -6}));
    EXPECT_FALSE(mixer.hasVoice(8));
}

TEST(SdlMixerTest, LoopingWrapsUntilTheLoopIsTurnedOffThenEndsItsPass)
{
    SdlMixer mixer;
    mixer.start(1, sound({1, -1, 2, -2, 3, -3}), true, 1.0f);
    // Two full passes and one frame of a third, all within a single buffer.
    EXPECT_EQ(mix(mixer, 7), (std::vector<int16_t>{1, -1, 2, -2, 3, -3, 1, -1, 2, -2, 3, -3, 1, -1}));
    mixer.setLoop(1, false);
    EXPECT_EQ(mix(mixer, 4), (std::vector<int16_t>{2, -2, 3, -3, 0, 0, 0, 0}));
    EXPECT_FALSE(mixer.hasVoice(1));
}

TEST(SdlMixerTest, PauseHoldsThePlaceAndStartingAnIdAgainBeginsAnew)
{
    SdlMixer mixer;
    mixer.start(4, sound({1, -1, 2, -2, 3, -3}), false, 1.0f);
    mix(mixer, 1);
    mixer.pause(4);
    EXPECT_EQ(mix(mixer, 2), (std::vector<int16_t>{0, 0, 0, 0}));
    EXPECT_TRUE(mixer.hasVoice(4));
    mixer.resume(4);
    EXPECT_EQ(mix(mixer, 1), (std::vector<int16_t>{2, -2}));

    // The old voice still has its frame of 3 to play. Were it not replaced, the mix would give 12,
    // not 9.
    mixer.start(4, sound({9, -9}), false, 1.0f);
    EXPECT_EQ(mix(mixer, 1), (std::vector<int16_t>{9, -9}));
}

TEST(SdlMixerTest, EmptyOrHalfFramesNeverLoopForeverNorSwapChannels)
{
    SdlMixer mixer;
    mixer.start(1, sound({}), true, 1.0f);
    // If the 7 were played, the next pass would begin on the right channel.
    mixer.start(2, sound({4, -4, 7}), true, 1.0f); // the odd last sample is not played
    EXPECT_EQ(mix(mixer, 2), (std::vector<int16_t>{4, -4, 4, -4}));
    EXPECT_FALSE(mixer.hasVoice(1));
    EXPECT_TRUE(mixer.hasVoice(2));
}

} // namespace
