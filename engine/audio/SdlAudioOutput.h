#pragma once

#include "engine/audio/AudioOutput.h"
#include "engine/audio/SdlMixer.h"

#include <cstdint>
#include <map>
#include <string>

namespace engine {

// The desktop runner's sound: plays the audio engine's sounds through the default SDL2
// playback device, any number at once, looping ones until stopped. Decoded sounds are kept
// by path for the life of the output.
class SdlAudioOutput : public AudioOutput {
public:
    static constexpr int RATE = 44100;

    SdlAudioOutput() = default;
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // Starts SDL's audio and opens the device. False (and logged) when there is none; the
    // output then stays silent and every call does nothing.
    bool open();
    void close();
    bool isOpen() const { return m_device != 0; }

    void start(int id, const std::string& fullPath, bool loop, float volume) override;
    void stop(int id) override;
    void pause(int id) override;
    void resume(int id) override;
    void setVolume(int id, float volume) override;
    void setLoop(int id, bool loop) override;

private:
    static void fill(void* self, uint8_t* stream, int length);
    // Runs change on the mixer with the device's callback held off.
    template <typename Change>
    void locked(Change change);

    uint32_t m_device = 0;
    SdlMixer m_mixer;
    std::map<std::string, SdlMixer::Samples> m_decoded;
};

} // namespace engine
