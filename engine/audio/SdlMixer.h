#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace engine {

// The mixing half of the desktop sound output, apart from the device so that it can be
// tested: voices of decoded sound, summed into interleaved 16-bit stereo. Not thread-safe;
// the output holds the device lock around every call.
class SdlMixer {
public:
    static constexpr int CHANNELS = 2;
    // Interleaved 16-bit stereo at the device rate.
    using Samples = std::shared_ptr<const std::vector<int16_t>>;

    // A voice for id from the first frame of samples (an id already playing starts over).
    void start(int id, Samples samples, bool loop, float volume);
    void stop(int id);
    void pause(int id);
    void resume(int id);
    void setVolume(int id, float volume);
    // A looping voice whose loop is turned off ends at the end of its current pass.
    void setLoop(int id, bool loop);

    // Fills out with frames stereo frames: the voices that are not paused, scaled by their
    // volume, summed and clipped. A voice that reaches the end of its sound without looping
    // is dropped.
    void mix(int16_t* out, std::size_t frames);

    bool hasVoice(int id) const { return m_voices.count(id) != 0; }
    std::size_t getVoiceCount() const { return m_voices.size(); }

private:
    struct Voice {
        Samples samples;
        std::size_t position = 0; // next sample (not frame) to play
        bool loop = false;
        bool paused = false;
        float volume = 1;
    };

    // Adds the voice into m_sum; false once it has ended.
    bool add(Voice& voice, std::size_t frames);

    std::map<int, Voice> m_voices;
    std::vector<int32_t> m_sum;
};

} // namespace engine
